#!/usr/bin/env bash
# The real program started on a file, with an encoding stored in its settings
# file: the stored choice reads the command-line file too. The view of a CP866
# file with Encoding=cp866 stored shows what the same text in UTF-8 shows,
# and not what the automatic choice makes of those bytes.
set -u
BIN=$(realpath "$1") SRC=$(realpath "$2")
. "$SRC/tests/shell/shell_support.sh"
need Xvfb xdotool import md5sum python3
WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
private_home "$WORK"
# Russian among signs the automatic choice does not take for Russian text.
python3 - "$WORK" <<'PY'
import sys
line = "Тетрис ¤¤¤ ЎЎЎ ЇЇЇ Тетрис ¤¤¤ ЎЎЎ ЇЇЇ\r\n" * 60
open(sys.argv[1] + "/ru.diz", "wb").write(line.encode("cp866"))
open(sys.argv[1] + "/ru-utf8.nfo", "wb").write(line.encode("utf-8"))
PY

cat > "$WORK/inner.sh" <<'INNER'
set -u
BIN=$1 SRC=$2 WORK=$3
. "$SRC/tests/shell/shell_support.sh"
unset QT_QPA_PLATFORM   # a real window on the X server, not offscreen
P=
trap '[ -n "$P" ] && kill -KILL $P 2>/dev/null' EXIT
INI=$XDG_CONFIG_HOME/Glintra_v1.0.ini
# The view's checksum with the settings file $1 (empty: none) and file $2.
shown() {
  rm -f "$INI"
  [ -n "$1" ] && printf '%b' "$1" > "$INI"
  "$BIN" "$2" & P=$!
  MAIN=$(wait_named 'Glintra v1.0') || fail "no window for $2"
  sleep 0.5
  stable_view_sum
  end_with TERM
}
stored=$(shown '[Options]\r\nEncoding=cp866\r\n' "$WORK/ru.diz")
utf8=$(shown '' "$WORK/ru-utf8.nfo")
auto=$(shown '' "$WORK/ru.diz")
check "stored CP866 shows the Russian text" "$stored" "$utf8"
[ "$auto" != "$utf8" ]; check "the automatic choice alone would not" "$?" 0
exit $FAILED
INNER
with_xvfb bash "$WORK/inner.sh" "$BIN" "$SRC" "$WORK"

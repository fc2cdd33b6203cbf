#!/usr/bin/env bash
# How the real program ends when it is told to from outside: SIGTERM, SIGHUP or
# SIGINT while a start-up box is up (the not-found notice, the error box for a
# file that cannot be read) ends it at once with code 0 and leaves the settings
# file as it was, since the stored appearance has not been loaded yet; SIGTERM
# while a chooser is up ends it with the settings written.
set -u
BIN=$(realpath "$1") SRC=$(realpath "$2")
. "$SRC/tests/shell_support.sh"
need Xvfb xdotool perl
WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
private_home "$WORK"
mkdir -p "$WORK/files"
# A file that exists but cannot be opened for reading, even by root: a socket.
perl -MSocket -e 'socket(S, PF_UNIX, SOCK_STREAM, 0) && bind(S, pack_sockaddr_un($ARGV[0])) or die "$!"' \
  "$WORK/files/held.nfo" || fail "cannot make a socket"
printf 'shown\r\n' > "$WORK/files/shown.nfo"

cat > "$WORK/inner.sh" <<'INNER'
set -u
BIN=$1 SRC=$2 WORK=$3
. "$SRC/tests/shell_support.sh"
unset QT_QPA_PLATFORM   # a real window on the X server
P=
trap '[ -n "$P" ] && kill -KILL $P 2>/dev/null' EXIT
INI=$XDG_CONFIG_HOME/Glintra_v1.0.ini
# Stored settings that any write would change: spacing, a comment, no FontName.
stored() { printf '; mine\r\n[Options]\r\nMemoColor = 0x00ff00 \r\nFontSize=20\r\nFontColor=255\r\n'; }

# Each line: the box, the argument that brings it up, the signal.
while read -r box arg sig; do
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME"
  stored > "$INI"
  "$BIN" "$arg" & P=$!
  if ! wait_named glintra >/dev/null; then
    check "$box box, SIG$sig: box shown" "no box" "shown"
    end_with KILL 10
    continue
  fi
  end_with "$sig" 50
  check "$box box, SIG$sig: exit code" "$RC" 0
  stored | cmp -s - "$INI"; check "$box box, SIG$sig: settings file untouched" "$?" 0
  check "$box box, SIG$sig: nothing else written" "$(ls -A "$XDG_CONFIG_HOME")" "Glintra_v1.0.ini"
done <<CASES
not-found $WORK/files/missing.nfo TERM
not-found $WORK/files/missing.nfo HUP
not-found $WORK/files/missing.nfo INT
error $WORK/files/held.nfo TERM
error $WORK/files/held.nfo HUP
error $WORK/files/held.nfo INT
CASES

# Once the window runs, a signal ends it as a close does, also while a chooser
# is up: the Open dialog, by a double-click on the view.
rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME"
"$BIN" "$WORK/files/shown.nfo" & P=$!
MAIN=$(wait_named 'Glintra v1.0') || fail "no main window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$MAIN")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click --repeat 2 --delay 80 1
if wait_other >/dev/null; then
  end_with TERM 50
  check "Open dialog, SIGTERM: exit code" "$RC" 0
  [ -s "$INI" ]; check "Open dialog, SIGTERM: settings written" "$?" 0
else
  check "Open dialog shown" "no dialog" "shown"
fi
exit $FAILED
INNER
with_xvfb timeout 200 bash "$WORK/inner.sh" "$BIN" "$SRC" "$WORK"

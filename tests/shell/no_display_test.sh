#!/usr/bin/env bash
# Without a display the program says so in one line on the standard error
# stream and ends with status 1: no abort, no core dump, no settings written.
set -u
BIN=$(realpath "$1") SRC=$(realpath "$2")
. "$SRC/tests/shell/shell_support.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
private_home "$WORK"
printf 'hello\r\n' > "$WORK/file.nfo"
ulimit -c 0
# Each line: the environment of one run, then the line the program must print.
while IFS='|' read -r setting want; do
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE $setting \
      "$BIN" "$WORK/file.nfo" >"$WORK/out" 2>"$WORK/err" </dev/null
  rc=$?
  check "status with '${setting:-nothing set}'" "$rc" 1
  check "one line on stderr with '${setting:-nothing set}'" "$(cat "$WORK/err")" "$want"
  check "nothing on stdout with '${setting:-nothing set}'" "$(cat "$WORK/out")" ""
done <<'RUNS'
|Cannot open a display (DISPLAY is not set, WAYLAND_DISPLAY is not set).
DISPLAY=:7913|Cannot open a display (DISPLAY is ":7913", WAYLAND_DISPLAY is not set).
XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=no-such-socket|Cannot open a display (DISPLAY is not set, WAYLAND_DISPLAY is "no-such-socket").
QT_QPA_PLATFORM=xcb|Cannot open a display (DISPLAY is not set, WAYLAND_DISPLAY is not set, QT_QPA_PLATFORM is "xcb").
RUNS
# --help and --version are answered without a display, on standard output.
for option in --help --version; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
      "$BIN" "$option" >"$WORK/out" 2>"$WORK/err" </dev/null
  rc=$?
  check "$option: status" "$rc" 0
  check "$option: nothing on stderr" "$(cat "$WORK/err")" ""
done
env -u DISPLAY -u WAYLAND_DISPLAY "$BIN" --version >"$WORK/out" 2>&1 </dev/null
check "--version names the program" "$(sed 's/ [0-9.]*$//' "$WORK/out")" "glintra"
env -u DISPLAY -u WAYLAND_DISPLAY "$BIN" --help >"$WORK/out" 2>&1 </dev/null
check "--help gives the usage" "$(head -n 1 "$WORK/out")" "Usage: glintra [FILE]"
# A closed standard output is a failure, not a silent success.
env -u DISPLAY -u WAYLAND_DISPLAY "$BIN" --help >&- 2>/dev/null </dev/null
check "--help into a closed output: status" "$?" 1
# After "--" the name is a file again, so without a display that is said.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    "$BIN" -- --help >"$WORK/out" 2>"$WORK/err" </dev/null
check "-- --help: status" "$?" 1
check "-- --help: the display is wanted" "$(cut -c1-22 "$WORK/err")" "Cannot open a display "
check "no settings written" "$(find "$WORK/config" -type f | wc -l)" 0
exit $FAILED

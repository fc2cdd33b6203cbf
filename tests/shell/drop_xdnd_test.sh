#!/usr/bin/env bash
# End to end: files dragged from another program by XDND and dropped onto the
# running window. Usage: drop_xdnd_test.sh GLINTRA_BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail

GLINTRA=$1
BUILD=$3
DRAG_SOURCE=$BUILD/tests/glintra_drag_source
. "$2/tests/shell/shell_support.sh"

need Xvfb xdotool import convert
[ -x "$DRAG_SOURCE" ] || fail "missing $DRAG_SOURCE (build the tests first)"

if [ -z "${GLINTRA_XDND_DISPLAY:-}" ]; then
  export GLINTRA_XDND_DISPLAY=1
  trap stop_xvfb EXIT
  with_xvfb timeout 300 bash "$0" "$@"
  exit
fi

WORK=$(mktemp -d)
GLINTRA_PID=
SOURCE_PID=
WM_PID=
end_source() {
  if [ -n "$SOURCE_PID" ]; then
    kill "$SOURCE_PID" 2>/dev/null || true
    wait "$SOURCE_PID" 2>/dev/null || true
  fi
  SOURCE_PID=
}
cleanup() {
  end_source
  [ -n "$GLINTRA_PID" ] && kill "$GLINTRA_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
on_fail() { cat "$WORK/glintra.err" "$WORK/source.err" 2>/dev/null; }

export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$WORK/config" "$WORK/files" "$WORK/run"
chmod 700 "$WORK/run"

# 40 lines of 80 full blocks cover the whole view in lime; blanks leave it black.
blocks() { for _ in $(seq 40); do printf '\xdb%.0s' $(seq 80); printf '\r\n'; done; }
BLOCKS_UPPER=$WORK/files/BLOCKS.NFO
BLOCKS_RAW=$WORK/files/$'\xc0\xaf'.nfo   # a name that is not UTF-8
QUIET=$WORK/files/quiet.diz
blocks > "$BLOCKS_UPPER"
blocks > "$BLOCKS_RAW"
printf '   \r\n   \r\n' > "$QUIET"


pixel() {  # x y -> RRGGBB of the screen
  import -window root "$WORK/shot.png"
  convert "$WORK/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1 | tr -d '#'
}
centre_is() { [ "$(pixel "$CX" "$CY")" = "$1" ]; }
status_strip() {  # -> a file with the status line's pixels
  import -window root "$WORK/shot.png"
  convert "$WORK/shot.png" -crop "$((W - 40))x14+$((X + 4))+$((Y + H - 17))" +repage "$WORK/$1.png"
}

# Drags ITEMS from the stand-in file manager and drops them at x y; sets ACTION
# to the action the window took.
drop_at() {
  local x=$1 y=$2
  shift 2
  end_source
  : >"$WORK/action"
  QT_LOGGING_RULES="qt.qpa.xdnd*=true" "$DRAG_SOURCE" "$@" >"$WORK/action" 2>"$WORK/source.err" &
  SOURCE_PID=$!
  wait_for 300 xdotool search --onlyvisible --pid "$SOURCE_PID" >/dev/null || fail "the drag source did not appear"
  sleep 0.5
  local sid sx sy
  sid=$(xdotool search --onlyvisible --pid "$SOURCE_PID" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$sid" | sed 's/^/SOURCE_/')"
  sx=$((SOURCE_X + SOURCE_WIDTH / 2))
  sy=$((SOURCE_Y + SOURCE_HEIGHT / 2))
  xdotool mousemove "$sx" "$sy"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.3
  for i in 1 2 3 4 5; do
    xdotool mousemove $((sx + (x - sx) * i / 5)) $((sy + (y - sy) * i / 5))
    sleep 0.2
  done
  # A few small moves on the spot, so that the window has answered the last
  # position before the button goes up.
  for dx in 1 0 1 0; do
    xdotool mousemove $((x + dx)) "$y"
    sleep 0.2
  done
  xdotool mouseup 1
  wait_for 300 test -s "$WORK/action" || fail "the drag did not end"
  ACTION=$(cat "$WORK/action")
}

start_glintra() {
  QT_LOGGING_RULES="qt.qpa.xdnd*=true" "$GLINTRA" 2>"$WORK/glintra.err" &
  GLINTRA_PID=$!
  wait_for 300 xdotool search --onlyvisible --pid "$GLINTRA_PID" >/dev/null || fail "the window did not appear"
  sleep 1  # the window is centred again once it is framed
  local wid
  wid=$(xdotool search --onlyvisible --pid "$GLINTRA_PID" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  W=$WIDTH
  H=$HEIGHT
  CX=$((X + W / 2))
  CY=$((Y + H / 2))
  wait_for 300 centre_is 000000 || fail "the view is not black at start ($(pixel "$CX" "$CY"))"
}
stop_glintra() {
  kill -TERM "$GLINTRA_PID"
  local rc=0
  wait "$GLINTRA_PID" || rc=$?
  GLINTRA_PID=
  [ "$rc" -eq 0 ] || fail "glintra ended with $rc"
}

start_glintra
status_strip start

# A first item in capitals is ignored, even with a qualifying one after it.
drop_at "$CX" "$CY" "$BLOCKS_UPPER" "$BLOCKS_RAW"
[ "$ACTION" = copy ] || fail "the drop was taken as '$ACTION', not as a copy"
sleep 1
centre_is 000000 || fail "a name in capitals opened"
status_strip ignored
[ "$(compare -metric AE "$WORK/start.png" "$WORK/ignored.png" null: 2>&1 || true)" = 0 ] ||
  fail "the status line changed after an ignored drop"

# The name that is not UTF-8 opens from a drop onto the view.
drop_at "$CX" "$CY" "$BLOCKS_RAW"
[ "$ACTION" = copy ] || fail "the drop was taken as '$ACTION', not as a copy"
wait_for 300 centre_is 00FF00 || fail "the dropped file is not shown ($(pixel "$CX" "$CY"))"
status_strip shown
[ "$(compare -metric AE "$WORK/start.png" "$WORK/shown.png" null: 2>&1 || true)" != 0 ] ||
  fail "the status line did not change"

# A drop onto the status line opens too.
drop_at "$CX" $((Y + H - 8)) "$QUIET"
[ "$ACTION" = copy ] || fail "the drop on the status line was taken as '$ACTION'"
wait_for 300 centre_is 000000 || fail "the file dropped on the status line is not shown"

# The program closes normally afterwards.
stop_glintra

# Once more under a window manager, where both windows are framed and placed.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  sleep 1
  start_glintra
  drop_at "$CX" "$CY" "$BLOCKS_RAW"
  [ "$ACTION" = copy ] || fail "under a window manager the drop was taken as '$ACTION'"
  wait_for 300 centre_is 00FF00 || fail "under a window manager the dropped file is not shown"
  end_source
  stop_glintra
fi
echo "PASS"

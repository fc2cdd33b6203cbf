#!/usr/bin/env bash
# The real program on a real X server: where the window first stands, its outer
# size, the title taken from the program's file name, and a normal end on SIGTERM.
set -u
BIN=$(realpath "$1") SRC=$(realpath "$2")
. "$SRC/tests/shell/shell_support.sh"
need Xvfb xdotool xwininfo xprop
WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
private_home "$WORK"
cp "$BIN" "$WORK/MyView.EXE"
# Taller than the view, every line different, so a scroll shows.
for i in $(seq 300); do printf 'line %03d %s\r\n' "$i" "$(printf '%*s' "$((i % 40))" '' | tr ' ' '#')"; done > "$WORK/long.nfo"

cat > "$WORK/inner.sh" <<'INNER'
set -u
BIN=$1 SRC=$2 WORK=$3
. "$SRC/tests/shell/shell_support.sh"
unset QT_QPA_PLATFORM   # a real window on the X server, not offscreen
P=
trap '[ -n "$P" ] && kill -KILL $P 2>/dev/null' EXIT
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}/Width:/{w=$2}/Height:/{h=$2}END{print x","y" "w"x"h}'; }
# Answers the box $1 with Return, again while it stays up (a key sent before
# the box is ready for it goes astray); every wait is bounded. The key goes
# through XTEST only: with --window xdotool presses through XTEST while the box
# has the focus but releases through XSendEvent, which fails once the press has
# closed the box, and the Return left down in the server then repeats into the
# next box and closes it.
box_gone() { ! xdotool search --onlyvisible --pid "$P" --name '' 2>/dev/null | grep -qx "$1"; }
# Right after start-up the page keys scroll the view, with no click into it:
# start-up made the window active and gave the view the focus. The key goes
# wherever the X focus is (XTEST), as a user's does.
keys_scroll() {
  local before after
  before=$(stable_view_sum)
  xdotool key Next Next
  after=$(stable_view_sum)
  [ "$before" != "$after" ]
}
answer() {
  local i
  for i in 1 2 3 4 5; do
    xdotool windowfocus --sync "$1" 2>/dev/null && xdotool key Return 2>/dev/null
    wait_for 10 box_gone "$1" && return 0
  done
  return 1
}

# Without a window manager: the client area is the whole outer size.
"$BIN" "$WORK/long.nfo" & P=$!
W=$(wait_named 'Glintra v1.0') || fail "no window"
MAIN=$W
sleep 0.5
check "centred, no window manager" "$(geometry "$W")" "146,144 732x480"
keys_scroll; check "page keys scroll right after start, no window manager" "$?" 0
end_with TERM; check "exit code after SIGTERM" "$RC" "0"

# Under openbox the frame counts towards the 732x480 design size.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 & O=$!
  wait_for 100 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
  "$BIN" "$WORK/long.nfo" & P=$!
  W=$(wait_named 'Glintra v1.0') || fail "no window under openbox"
  MAIN=$W
  # The window manager frames the window a little later on a busy machine, and
  # the program places it again after that: up to half a minute under load.
  for _ in $(seq 300); do
    ext=$(xprop -id "$W" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    if [ -n "$ext" ]; then
      IFS=, read -r l r t b <<<"$ext"
      read -r pos size <<<"$(geometry "$W")"
      IFS=, read -r x y <<<"$pos"; IFS=x read -r w h <<<"$size"
      [ "$((w + l + r))x$((h + t + b))" = 732x480 ] && [ "$((x - l)),$((y - t))" = 146,144 ] && break
    fi
    sleep 0.1
  done
  check "outer origin under openbox" "$((x - l)),$((y - t))" "146,144"
  check "outer size under openbox" "$((w + l + r))x$((h + t + b))" "732x480"
  keys_scroll; check "page keys scroll right after start under openbox" "$?" 0
  end_with TERM; check "exit code under openbox" "$RC" "0"
  kill $O 2>/dev/null; wait $O 2>/dev/null
fi

# A program file renamed MyView.EXE is titled "Myview": the notice carries it.
"$WORK/MyView.EXE" "$WORK/missing.nfo" & P=$!
if N=$(wait_named Myview); then
  echo "ok   notice captioned Myview"
  answer "$N"
  wait_named 'Glintra v1.0' >/dev/null; check "window after the notice" "$?" "0"
else
  check "notice captioned Myview" "no such box" "shown"
fi
end_with TERM; check "exit code after notice" "$RC" "0"

# Qt's own options are not taken from the command line: "-platform" is a file
# name like any other, so its not-found notice appears (captioned with the
# title from the program file, "glintra").
(cd "$WORK" && exec "$BIN" -platform) & P=$!
if N=$(wait_named glintra); then
  echo "ok   -platform taken as a file name"
  answer "$N"
  wait_named 'Glintra v1.0' >/dev/null; check "window after the -platform notice" "$?" "0"
else
  check "notice for a file named -platform" "no such box" "shown"
fi
end_with TERM; check "exit code after -platform" "$RC" "0"
exit $FAILED
INNER
with_xvfb timeout 120 bash "$WORK/inner.sh" "$BIN" "$SRC" "$WORK"

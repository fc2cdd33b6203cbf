#!/usr/bin/env bash
# The real program on a real X server: where the window first stands, its outer
# size, the title taken from the program's file name, and a normal end on SIGTERM.
set -u
BIN=$(readlink -f "$1") SRC=$(readlink -f "$2")
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xwininfo >/dev/null || exit 77
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cp "$BIN" "$WORK/MyView.EXE"

cat > "$WORK/inner.sh" <<'INNER'
set -u
BIN=$1 SRC=$2 WORK=$3
unset QT_QPA_PLATFORM   # a real window on the X server, not offscreen
trap 'kill $(jobs -p) 2>/dev/null' EXIT
fail=0
check() { if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: got '$2', want '$3'"; fail=1; fi; }
wait_for() { for _ in $(seq 100); do W=$(xdotool search --name "$1" 2>/dev/null | head -1); [ -n "$W" ] && { echo "$W"; return 0; }; sleep 0.1; done; return 1; }
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}/Width:/{w=$2}/Height:/{h=$2}END{print x","y" "w"x"h}'; }

# Without a window manager: the client area is the whole outer size.
"$BIN" "$SRC/samples/glintra-sample.nfo" & P=$!
W=$(wait_for '^Glintra v1.0$') || { echo "FAIL no window"; exit 1; }
sleep 0.5
check "centred, no window manager" "$(geometry "$W")" "146,144 732x480"
kill -TERM $P; wait $P; check "exit code after SIGTERM" "$?" "0"

# Under openbox the frame counts towards the 732x480 design size.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 & O=$!
  sleep 1
  "$BIN" "$SRC/samples/glintra-sample.nfo" & P=$!
  W=$(wait_for '^Glintra v1.0$') || { echo "FAIL no window under openbox"; exit 1; }
  # The window manager frames the window a little later on a busy machine.
  for _ in $(seq 60); do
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
  kill -TERM $P; wait $P; check "exit code under openbox" "$?" "0"
  kill $O 2>/dev/null; wait $O 2>/dev/null
fi

# A program file renamed MyView.EXE is titled "Myview": the notice carries it.
"$WORK/MyView.EXE" "$WORK/missing.nfo" & P=$!
if N=$(wait_for '^Myview$'); then
  echo "ok   notice captioned Myview"
  xdotool windowfocus --sync "$N" 2>/dev/null; xdotool key --window "$N" Return 2>/dev/null
else
  echo "FAIL no box captioned Myview"; fail=1
fi
W=$(wait_for '^Glintra v1.0$') && check "window after the notice" "yes" "yes"
kill -TERM $P; wait $P; check "exit code after notice" "$?" "0"
# Qt's own options are not taken from the command line: "-platform" is a file
# name like any other, so its not-found notice appears.
(cd "$WORK" && exec "$BIN" -platform) & P=$!
if N=$(wait_for '^Glintra$'); then
  echo "ok   -platform taken as a file name"
  xdotool windowfocus --sync "$N" 2>/dev/null; xdotool key --window "$N" Return 2>/dev/null
else
  echo "FAIL no notice for a file named -platform"; fail=1
fi
wait_for '^Glintra v1.0$' >/dev/null
kill -TERM $P; wait $P; check "exit code after -platform" "$?" "0"
exit $fail
INNER
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash "$WORK/inner.sh" "$BIN" "$SRC" "$WORK"

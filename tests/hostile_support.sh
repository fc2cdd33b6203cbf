# Helpers for the end-to-end scripts that drive the real program on an X server
# with xdotool, as a user would. Source it inside the xvfb-run'd script, after
# setting P to the program's process id (and MAIN to its main window, once known).

# Shown windows of the program named exactly $1 (xdotool matches names without
# regard to case, and the toolkit's hidden leader window is named after the
# program, like the application title).
window_named() {
  local W
  for W in $(xdotool search --onlyvisible --pid "$P" --name "$1" 2>/dev/null); do
    [ "$(xdotool getwindowname "$W" 2>/dev/null)" = "$1" ] && { echo "$W"; return 0; }
  done
  return 1
}

# Waits up to $2 tenths of a second (default 150) for window_named $1; gives up
# at once when the program has ended.
wait_named() {
  local i
  for i in $(seq "${2:-150}"); do
    window_named "$1" && return 0
    kill -0 "$P" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# A shown, named window of the program other than the main window: a chooser or
# a box (xdotool also reports the nameless root window).
other_window() {
  local W
  for W in $(xdotool search --onlyvisible --pid "$P" --name '' 2>/dev/null); do
    [ "$W" != "$MAIN" ] && [ -n "$(xdotool getwindowname "$W" 2>/dev/null)" ] && { echo "$W"; return 0; }
  done
  return 1
}
wait_other() { local i; for i in $(seq "${1:-150}"); do other_window && return 0; sleep 0.1; done; return 1; }
wait_no_other() { local i; for i in $(seq "${1:-150}"); do other_window >/dev/null || return 0; sleep 0.1; done; return 1; }

# Runs item $2 (0 = the first) of the menu at position $1 (0 = Файл) of the
# main window's menu bar: a click on the first menu, then the keyboard. A menu
# reached with Right opens with its first item already selected. MENU_DELAY
# (seconds, default 0.3) is the time a menu is given to open.
menu_item() {
  local X Y WIDTH HEIGHT SCREEN WINDOW downs=$2
  xdotool windowactivate --sync "$MAIN" 2>/dev/null
  eval "$(xdotool getwindowgeometry --shell "$MAIN")"
  xdotool mousemove --sync $((X + 14)) $((Y + 10)) click 1
  sleep "${MENU_DELAY:-0.3}"
  for _ in $(seq "$1"); do xdotool key Right; sleep "${MENU_DELAY:-0.3}"; done
  [ "$1" = 0 ] && downs=$(($2 + 1))
  for _ in $(seq "$downs"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
}

# Waits up to $1 tenths of a second for the program to end; its exit code in RC.
wait_end() {
  local i
  for i in $(seq "${1:-100}"); do kill -0 "$P" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$P" 2>/dev/null && return 1
  wait "$P"; RC=$?; P=
  return 0
}

# A checksum of the main window's view below its first lines (no caret there),
# to tell one shown text from another.
view_sum() {
  import -window "$MAIN" -crop 600x250+60+120 +repage rgb:- 2>/dev/null | md5sum | cut -c1-12
}
# view_sum once the view has stopped changing (two looks half a second apart
# agree), for programs slowed down by a checker; gives up after about 30 s.
stable_view_sum() {
  local a b i
  a=$(view_sum)
  for i in $(seq 60); do
    sleep 0.5
    b=$(view_sum)
    [ "$a" = "$b" ] && break
    a=$b
  done
  echo "$a"
}

# Runs "$@" with DISPLAY set to an X server of its own (1024x768, 24 bits). The
# server picks its display number itself (-displayfd), so runs in parallel never
# race for one as `xvfb-run -a` can ("could not connect to display :99"), and
# it never resets: by default the server resets whenever its last client leaves,
# and a program that connects during a reset (one started under valgrind, while
# xdotool polls for its window) fails to connect. The caller's EXIT trap should
# run stop_xvfb.
XVFB_PID=
with_xvfb() {
  local dir display rc i
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for i in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  display=$(head -1 "$dir/display")
  rm -rf "$dir"
  [ -n "$display" ] || { echo "FAIL no X server"; stop_xvfb; return 1; }
  DISPLAY=:$display "$@"
  rc=$?
  stop_xvfb
  return $rc
}
stop_xvfb() {
  [ -n "$XVFB_PID" ] && { kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; }
  XVFB_PID=
}

# Helpers shared by the shell tests (not a test itself). Source it:
#   . "$SRC/tests/shell/shell_support.sh"
# The helpers for the program's windows need P, the program's process id (and
# MAIN, its main window, once known).

# ---- Outcome -----------------------------------------------------------------

# Ends the test as failed. A test may define on_fail (a screenshot, a log) to run first.
fail() {
  echo "FAIL $*"
  declare -F on_fail >/dev/null && on_fail
  exit 1
}
# Compares one result; a mismatch marks the test failed (FAILED=1) and goes on.
FAILED=0
check() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: got '$2', want '$3'"; FAILED=1; fi
}
skip() { echo "SKIP $*"; exit 77; }
# Skips the test unless every tool named is installed.
need() {
  local tool
  for tool; do command -v "$tool" >/dev/null || skip "needs $tool"; done
}

# Polls "$@" every tenth of a second until it succeeds, for at most $1 tenths.
wait_for() {
  local tenths=$1 i
  shift
  for ((i = 0; i < tenths; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# ---- A user of the test's own --------------------------------------------------

# Points HOME and the XDG folders at fresh folders under $1, so that nothing of
# the real user is read or written; the runtime folder is private, as it must be.
private_home() {
  export HOME=$1/home XDG_CONFIG_HOME=$1/config XDG_CACHE_HOME=$1/cache \
         XDG_DATA_HOME=$1/data XDG_STATE_HOME=$1/state XDG_RUNTIME_DIR=$1/run
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" \
           "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# ---- X server and session bus ----------------------------------------------------

# Runs "$@" on a session bus of its own, whatever the machine has: no bus, the
# user's running bus, or none but one that D-Bus would start by itself (with
# dbus-x11 installed, a program without a bus launches one and records it under
# ~/.dbus). The bus keeps its files in a runtime folder of its own, so what the
# bus writes is never taken for what the program writes. Without dbus-run-session
# there is no bus daemon either, and "$@" runs without a bus.
on_private_bus() {
  if ! command -v dbus-run-session >/dev/null; then
    env -u DBUS_SESSION_BUS_ADDRESS "$@"
    return
  fi
  local bus rc keep=(-u XDG_RUNTIME_DIR)
  [ -n "${XDG_RUNTIME_DIR+set}" ] && keep=("XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR")
  bus=$(mktemp -d)
  chmod 700 "$bus"
  XDG_RUNTIME_DIR=$bus dbus-run-session -- env "${keep[@]}" "$@"
  rc=$?
  rm -rf "$bus"
  return $rc
}

# Starts an X server of its own (1024x768, 24 bits); its display in XVFB_DISPLAY,
# its process in XVFB_PID. The server picks its display number itself
# (-displayfd), so runs in parallel never race for one as `xvfb-run -a` can
# ("could not connect to display :99"), and it never resets: by default the
# server resets whenever its last client leaves, and a program that connects
# during a reset (one started under valgrind, while xdotool polls for its
# window) fails to connect.
XVFB_PID= XVFB_DISPLAY=
start_xvfb() {
  local dir i
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for i in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  XVFB_DISPLAY=:$(head -1 "$dir/display")
  rm -rf "$dir"
  [ "$XVFB_DISPLAY" != : ] || { echo "FAIL no X server"; stop_xvfb; return 1; }
}
stop_xvfb() {
  [ -n "$XVFB_PID" ] && { kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; }
  XVFB_PID=
}
# Runs "$@" on an X server of its own (start_xvfb) and a session bus of its own
# (on_private_bus). The caller's EXIT trap should run stop_xvfb.
with_xvfb() {
  local rc
  start_xvfb || return 1
  DISPLAY=$XVFB_DISPLAY on_private_bus "$@"
  rc=$?
  stop_xvfb
  return $rc
}

# ---- The program's windows (xdotool) -----------------------------------------------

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
# Sends signal $1 and waits up to $2 tenths of a second (default 100) for the
# end; the exit code in RC, or "running" (the program then killed) when it did
# not end, so that a lost signal never hangs a test.
end_with() {
  kill -"$1" "$P" 2>/dev/null
  wait_end "${2:-100}" && return 0
  kill -KILL "$P" 2>/dev/null; wait "$P" 2>/dev/null; P=
  RC=running
  return 1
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

# ---- Fixtures ----------------------------------------------------------------------

# Writes a small ANSI art file to $1: a title, then two rows each of bright red
# blocks, bright green blocks and blue background, every band 60 cells wide
# after a cursor move of ten columns.
colour_bands_ans() {
  local blocks spaces
  blocks=$(printf '\333%.0s' $(seq 60))
  spaces=$(printf ' %.0s' $(seq 60))
  {
    printf '\033[0m  Glintra colour bands\r\n'
    printf '\033[10C\033[1;31m%s\033[0m\r\n' "$blocks" "$blocks"
    printf '\033[10C\033[1;32m%s\033[0m\r\n' "$blocks" "$blocks"
    printf '\033[10C\033[44m%s\033[0m\r\n' "$spaces" "$spaces"
  } >"$1"
}

#!/usr/bin/env bash
# How the real program ends when it is told to from outside: SIGTERM, SIGHUP or
# SIGINT while a start-up box is up (the not-found notice, the error box for a
# file that cannot be read) ends it at once with code 0 and leaves the settings
# file as it was, since the stored appearance has not been loaded yet; SIGTERM
# while a chooser is up ends it with the settings written; an X server that
# goes away under the running program still leaves the settings written, and
# so does a log-off under a session manager; a long picture save is stopped by
# Escape in its box and by SIGTERM, and leaves no file.
set -u
BIN=$(realpath "$1") SRC=$(realpath "$2") BUILD=$(realpath "$3")
. "$SRC/tests/shell/shell_support.sh"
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
BIN=$1 SRC=$2 WORK=$3 BUILD=$4
. "$SRC/tests/shell/shell_support.sh"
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

# A long picture save (the view's context menu, "Сохранить как изображение…"):
# Escape in its progress box stops it and the program goes on; SIGTERM while
# it runs ends the program as a close does, and so does the window destroyed
# outright (xdotool windowclose). None leaves a file, and the picture that was
# there stays as it was.
perl -e '$l = substr("\xDB\xB1 Glintra \xB0\xB2 " x 200, 0, 2000); print "$l\r\n" x 2000' > "$WORK/files/long.nfo"
save_long_picture() {
  local X Y WIDTH HEIGHT SCREEN WINDOW DIALOG i
  xdotool windowactivate --sync "$MAIN" 2>/dev/null
  eval "$(xdotool getwindowgeometry --shell "$MAIN")"
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
  sleep 0.5
  # From the end of the menu: the encodings, the copy, then the save.
  xdotool key Up Up Up Return
  DIALOG=$(wait_other) || return 1
  sleep 0.5
  xdotool windowfocus --sync "$DIALOG" 2>/dev/null
  xdotool type --delay 20 "$WORK/files/long.png"
  sleep 0.3
  xdotool key Return
  # The dialog asks (in a box without a title) before it replaces the
  # picture: Yes, left of No, which has the focus.
  sleep 1
  xdotool key shift+Tab space
  # The progress box, once the dialog has gone.
  for i in $(seq 100); do
    BOX=$(other_window) && [ "$BOX" != "$DIALOG" ] && return 0
    sleep 0.1
  done
  return 1
}
for how in Escape TERM windowclose; do
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME"
  printf 'the picture before' > "$WORK/files/long.png"
  "$BIN" "$WORK/files/long.nfo" & P=$!
  MAIN=$(wait_named 'Glintra v1.0') || fail "no main window"
  sleep 0.5
  if ! save_long_picture; then
    check "long save, $how: progress box shown" "no box" "shown"
    end_with KILL 10
    continue
  fi
  if [ "$how" = Escape ]; then
    xdotool windowfocus --sync "$BOX" 2>/dev/null
    xdotool key Escape
    wait_no_other 50; check "long save, Escape: the box goes" "$?" 0
    kill -0 "$P" 2>/dev/null; check "long save, Escape: the program goes on" "$?" 0
    end_with TERM 50
  elif [ "$how" = windowclose ]; then
    xdotool windowclose "$MAIN" 2>/dev/null
    wait_end 100 || end_with KILL 10
    check "long save, window destroyed: the program ended with code 0" "$RC" 0
    [ -s "$INI" ]; check "long save, window destroyed: settings written" "$?" 0
  else
    T0=$(date +%s%N)
    end_with TERM 50
    echo "long save, SIGTERM: ended $(( ($(date +%s%N) - T0) / 1000000 )) ms after the signal"
    check "long save, SIGTERM: exit code" "$RC" 0
    [ -s "$INI" ]; check "long save, SIGTERM: settings written" "$?" 0
  fi
  check "long save, $how: the old picture kept" "$(cat "$WORK/files/long.png")" "the picture before"
  check "long save, $how: nothing else written" "$(ls -A "$WORK/files" | tr '\n' ' ')" "held.nfo long.nfo long.png shown.nfo "
done

# A log-off under a session manager (XSMP) that asks the program to save itself
# and then ends the session by its own means, with no Die message.
SM=$BUILD/tests/glintra_session_manager
if [ -x "$SM" ]; then
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME"
  "$SM" >"$WORK/sm.out" 2>"$WORK/sm.err" & SMP=$!
  wait_for 50 test -s "$WORK/sm.out" || fail "the session manager did not start: $(cat "$WORK/sm.err")"
  SESSION_MANAGER=$(head -1 "$WORK/sm.out") "$BIN" "$WORK/files/shown.nfo" & P=$!
  wait_named 'Glintra v1.0' >/dev/null || fail "no main window under the session manager"
  wait_for 350 eval '! kill -0 $SMP 2>/dev/null'
  kill "$SMP" 2>/dev/null; wait "$SMP" 2>/dev/null
  check "log-off: the program saved itself" "$(sed -n 2p "$WORK/sm.out")" saved
  # The program ends by itself, its settings written; one that does not is
  # ended the way a session ends what is left, with nothing written then.
  wait_end 50 || end_with KILL 10
  check "log-off: the program ended with code 0" "$RC" 0
  grep -q '^FontName=' "$INI" 2>/dev/null; check "log-off: settings written" "$?" 0
else
  echo "skip log-off: no stand-in session manager (libSM) built"
fi

# The X server goes away (a crashed server, a log-out without a session
# manager): a second server of its own, killed under the running window.
rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME"
OUTER_DISPLAY=$DISPLAY
start_xvfb || fail "no second X server"
export DISPLAY=$XVFB_DISPLAY
"$BIN" "$WORK/files/shown.nfo" 2>"$WORK/lost.err" & P=$!
if wait_named 'Glintra v1.0' >/dev/null; then
  sleep 0.5
  kill -KILL "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=
  wait_end 100 || end_with KILL 10
  [ "$RC" != running ]; check "lost display: the program ended" "$?" 0
  grep -q '^FontName=' "$INI" 2>/dev/null; check "lost display: settings written" "$?" 0
else
  check "lost display: main window shown" "no window" "shown"
  end_with KILL 10
fi
stop_xvfb
export DISPLAY=$OUTER_DISPLAY
exit $FAILED
INNER
with_xvfb timeout 200 bash "$WORK/inner.sh" "$BIN" "$SRC" "$WORK" "$BUILD"

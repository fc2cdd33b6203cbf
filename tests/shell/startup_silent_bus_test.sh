#!/usr/bin/env bash
# A session bus that takes connections and never answers (a hung bus daemon)
# keeps nothing waiting: the window appears while the bus is still silent, and
# the program ends normally on SIGTERM. The stand-in bus closes its connections
# only after 40 s, well after the bound the window is given.
set -u
BIN=$(realpath "$1") SRC=$(realpath "$2")
. "$SRC/tests/shell/shell_support.sh"
need Xvfb xdotool python3
WORK=$(mktemp -d)
B=
trap '[ -n "${P:-}" ] && kill -KILL "$P" 2>/dev/null; [ -n "$B" ] && kill "$B" 2>/dev/null; stop_xvfb; rm -rf "$WORK"' EXIT
private_home "$WORK"
unset QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS  # a real window on the X server
start_xvfb || exit 1
export DISPLAY=$XVFB_DISPLAY

# Accepts every connection, reads nothing, answers nothing; counts them in $2.
python3 - "$WORK/bus" "$WORK/connections" <<'PY' &
import socket, sys, time
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(64)
server.settimeout(0.1)
held, end = [], time.monotonic() + 40
while time.monotonic() < end:
    try:
        held.append(server.accept()[0])
        open(sys.argv[2], "w").write(str(len(held)))
    except socket.timeout:
        pass
PY
B=$!
wait_for 100 test -S "$WORK/bus" || fail "the silent bus did not start"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/bus

"$BIN" & P=$!
MAIN=$(wait_named 'Glintra v1.0' 200) || fail "no window within 20 s on a silent session bus"
echo "ok   window on a silent session bus"
kill -0 "$B" 2>/dev/null; check "the bus is still silent when the window appears" "$?" 0
# The program did ask the bus: the test tried what it means to.
check "the program connected to the bus" "$([ "$(cat "$WORK/connections" 2>/dev/null)" -ge 1 ] 2>/dev/null && echo yes)" yes
end_with TERM; check "exit code after SIGTERM on a silent bus" "$RC" 0
kill -0 "$B" 2>/dev/null; check "the program ended before the bus closed" "$?" 0
exit $FAILED

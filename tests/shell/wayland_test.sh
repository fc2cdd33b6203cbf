#!/usr/bin/env bash
# The program on a Wayland compositor (headless weston), as most Linux desktops now run it: Qt
# picks its Wayland plugin by itself, the window shows the file, the menus, hints, choosers and
# boxes work, and closing writes the settings and exits 0. The program is read and driven through
# the accessibility bus, as a screen reader would, on a private session bus.
#
#   bash wayland_test.sh GLINTRA_BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
SRC=$(cd "$2" && pwd)
PROBE=$(cd "$(dirname "$0")" && pwd)/tools/atspi_probe.py

. "$SRC/tests/shell/shell_support.sh"

if [ "${GLINTRA_WAYLAND_INNER:-}" != 1 ]; then
    for tool in weston dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
        command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps.sh)"
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing (run scripts/install-deps.sh)"
    ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
        fail "Qt's Wayland plugin (qt6-wayland) is missing (run scripts/install-deps.sh)"
    TMP=$(mktemp -d)
    trap 'rm -rf "$TMP"' EXIT
    mkdir -p "$TMP/run" "$TMP/home/.config"
    chmod 700 "$TMP/run"
    # A session of its own: no X display, a private runtime folder, bus and home.
    env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
        GLINTRA_WAYLAND_INNER=1 TMP="$TMP" HOME="$TMP/home" XDG_CONFIG_HOME="$TMP/home/.config" \
        XDG_RUNTIME_DIR="$TMP/run" XDG_SESSION_TYPE=wayland LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        timeout 300 dbus-run-session -- bash "$0" "$@"
    exit $?
fi

WESTON=
PROGRAM=
cleanup() {
    [ -z "$PROGRAM" ] || kill "$PROGRAM" 2>/dev/null || true
    [ -z "$WESTON" ] || kill "$WESTON" 2>/dev/null || true
    [ -z "${BUS:-}" ] || kill "$BUS" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
probe() { /usr/bin/python3 "$PROBE" "$@"; }

export WAYLAND_DISPLAY=glintra-test
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
    --width=1280 --height=800 >"$TMP/weston.log" 2>&1 &
WESTON=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$TMP/weston.log"; fail "weston did not start"; }
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$TMP/atspi.log" 2>&1 &
BUS=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# weston's headless backend has no seat, and Qt 6.4's Wayland text-input context follows the
# missing seat into a crash as soon as a line edit draws its cursor (every desktop session has a
# seat). The compose input method, which many desktops configure anyway, steps around it.
export QT_IM_MODULE=compose

SAMPLE=$SRC/samples/glintra-sample.nfo
"$BIN" "$SAMPLE" >"$TMP/program.log" 2>&1 &
PROGRAM=$!
probe wait || { cat "$TMP/program.log"; fail "the program's view never reached the accessibility bus"; }

# Natively on Wayland: the Wayland plugin is loaded, the X one is not.
grep -q 'libqwayland' "/proc/$PROGRAM/maps" || fail "Qt did not load its Wayland plugin"
! grep -q 'libqxcb' "/proc/$PROGRAM/maps" || fail "Qt loaded its X plugin"
echo "Qt runs on its Wayland plugin"

# The view shows the file; the status line names it.
text=$(probe text)
grep -q 'Release   » Glintra sample art' <<<"$text" || { head -5 <<<"$text"; fail "the view does not show the sample"; }
[ "$(probe status)" = " $SAMPLE" ] || fail "the status line reads \"$(probe status)\""
echo "the view shows the sample, the status line names it"

# Every toolbar button carries its hint.
hints=$(probe hints)
echo "$hints" | grep -q '=.' || fail "no toolbar button has a hint"
! echo "$hints" | grep -q '=$' || { echo "$hints"; fail "a toolbar button has no hint"; }
echo "toolbar hints: $(echo "$hints" | wc -l) buttons"

# Each chooser and box opens, modally, and closes again.
for command in "О программе" "Шрифт" "Фон" "По умолчанию" "Открыть"; do
    probe press "$command" &
    presser=$!
    box=$(probe wait-box) || fail "\"$command\" opened no window"
    probe dismiss || fail "the window of \"$command\" (\"$box\") could not be closed"
    wait "$presser" || fail "\"$command\" could not be pressed"
    [ "$(probe boxes)" = 0 ] || fail "the window of \"$command\" is still shown"
    echo "\"$command\" opens \"$box\", which closes"
done

# Exit writes the settings and ends the program with 0.
settings=$XDG_CONFIG_HOME/Glintra_v1.0.ini
probe press "Выход" || fail "Exit could not be pressed"
for _ in $(seq 150); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PROGRAM" 2>/dev/null && fail "the program is still running after Exit"
rc=0; wait "$PROGRAM" || rc=$?
PROGRAM=
[ "$rc" = 0 ] || { cat "$TMP/program.log"; fail "exit code $rc"; }
grep -q '^FontColor=65280' "$settings" 2>/dev/null || fail "no settings written at exit"
echo "Exit: settings written, exit code 0"
echo PASS

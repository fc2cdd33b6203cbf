#!/usr/bin/env bash
# Shared by the desktop shell tests (not a test itself): shows a file in Glintra on a private X
# server as a user would and closes the window again.
#
#   bash desktop_support.sh show-file SHOT.png COMMAND... FILE
#
# Runs COMMAND... FILE on an X server and a session bus of its own, with a window manager,
# waits until the main window is mapped and the view paints lime text, saves a screenshot of the window to SHOT.png, then
# closes the window with Alt+F4 as its title bar does, and fails unless the program exits with
# code 0. Every wait is bounded; whatever it started is stopped by pid.
set -euo pipefail

. "$(dirname "$0")/shell_support.sh"

wm_pid="" app_pid=""
show_file_in_session() {
    local shot=$1; shift
    cleanup() {
        [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null || true
        [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    }
    trap cleanup EXIT

    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done

    "$@" &
    app_pid=$!

    # The main window, not Qt's hidden helper windows: mapped, with the program's class.
    local wid=""
    for ((i = 0; i < 200; i++)); do
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended before showing a window"
        wid=$(xdotool search --onlyvisible --class glintra 2>/dev/null | head -n1 || true)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no Glintra window appeared within 20 s"
    local title
    title=$(xdotool getwindowname "$wid")
    echo "window $wid: \"$title\""
    case "$title" in Glintra*) ;; *) fail "unexpected window title \"$title\"" ;; esac

    # The file is shown when the view paints its default lime text; an empty view is black.
    local lime=0
    for ((i = 0; i < 100; i++)); do
        lime=$(import -window "$wid" -depth 8 txt:- 2>/dev/null | grep -ci '#00FF00' || true)
        [ "$lime" -gt 500 ] && break
        sleep 0.1
    done
    import -window "$wid" "$shot" 2>/dev/null || true
    [ "$lime" -gt 500 ] || fail "the window shows no lime text (only $lime lime pixels)"
    echo "view shows the file ($lime lime pixels)"

    # A real key press (XTEST), which the window manager's Alt+F4 binding turns into a close;
    # pressed again while the window stays shown (a key pressed before the window manager had
    # given it the focus goes astray).
    local status="" try
    for ((try = 0; try < 3; try++)); do
        [ -z "$status" ] || break
        if xdotool search --onlyvisible --class glintra 2>/dev/null | grep -qx "$wid"; then
            xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
            xdotool key alt+F4
        fi
        for ((i = 0; i < 50; i++)); do
            if ! kill -0 "$app_pid" 2>/dev/null; then
                status=0
                wait "$app_pid" || status=$?
                break
            fi
            sleep 0.1
        done
    done
    [ -n "$status" ] || fail "the program did not end within 15 s of closing its window"
    app_pid=""
    [ "$status" -eq 0 ] || fail "the program exited with code $status after its window was closed"
    echo "closed, exit code 0"
}

case "${1:-}" in
    show-file)
        shift
        [ $# -ge 3 ] || fail "usage: desktop_support.sh show-file SHOT.png COMMAND... FILE"
        # Always a private server: never the caller's display, whose window manager openbox
        # would replace. The program must draw on X, whatever platform the caller's tests use.
        if [ "${GLINTRA_PRIVATE_X:-}" != 1 ]; then
            unset QT_QPA_PLATFORM
            trap stop_xvfb EXIT
            GLINTRA_PRIVATE_X=1 with_xvfb bash "$0" show-file "$@"
            exit
        fi
        show_file_in_session "$@"
        ;;
    *) fail "usage: desktop_support.sh show-file SHOT.png COMMAND... FILE" ;;
esac

#!/usr/bin/env bash
# A click on an address on a real X server reaches the desktop's handler: a
# stand-in xdg-open first on PATH records the arguments it was given.
set -u
BUILD=$(readlink -f "$3")
TEST=$BUILD/tests/memo_links_test
. "$2/tests/shell/shell_support.sh"
need Xvfb
[ -x "$TEST" ] || skip "no $TEST"
WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$WORK/bin" && chmod 700 "$XDG_RUNTIME_DIR"
cat > "$WORK/bin/xdg-open" <<'STUB'
#!/bin/sh
# The number of arguments, then each: the address must come as one.
printf '%s' "$#" >> "$GLINTRA_LINK_LOG"
for a in "$@"; do printf ' %s' "$a" >> "$GLINTRA_LINK_LOG"; done
printf '\n' >> "$GLINTRA_LINK_LOG"
STUB
chmod +x "$WORK/bin/xdg-open"
# No desktop session: Qt then asks xdg-open, as on a bare window manager.
unset QT_QPA_PLATFORM DESKTOP_SESSION XDG_CURRENT_DESKTOP KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER DEFAULT_BROWSER
start_xvfb || exit 1
out=$(PATH="$WORK/bin:$PATH" GLINTRA_LINK_LOG="$WORK/log" QT_QPA_PLATFORM=xcb DISPLAY=$XVFB_DISPLAY \
      "$TEST" --gtest_filter='*DesktopHandler*' 2>&1)
rc=$?
echo "$out"
[ $rc -eq 0 ] || fail "the click test failed"
echo "$out" | grep -q '\[  SKIPPED \]' && fail "the click test did not run"
echo "$out" | grep -q '\[  PASSED  \] 1 test' || fail "no test ran"
echo "ok   the address reached the handler as one argument"

#!/usr/bin/env bash
# A click on an address on a real X server reaches the desktop's handler: a
# stand-in xdg-open first on PATH records the arguments it was given.
set -u
BUILD=$(readlink -f "$3")
TEST=$BUILD/tests/memo_links_test
command -v xvfb-run >/dev/null && [ -x "$TEST" ] || exit 77
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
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
out=$(PATH="$WORK/bin:$PATH" GLINTRA_LINK_LOG="$WORK/log" QT_QPA_PLATFORM=xcb \
      xvfb-run -a -s "-screen 0 1024x768x24" "$TEST" --gtest_filter='*DesktopHandler*' 2>&1)
rc=$?
echo "$out"
[ $rc -eq 0 ] || { echo "FAIL the click test failed"; exit 1; }
echo "$out" | grep -q '\[  SKIPPED \]' && { echo "FAIL the click test did not run"; exit 1; }
echo "$out" | grep -q '\[  PASSED  \] 1 test' || { echo "FAIL no test ran"; exit 1; }
echo "ok   the address reached the handler as one argument"

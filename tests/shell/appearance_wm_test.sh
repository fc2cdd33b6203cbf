#!/usr/bin/env bash
# Increase font and Decrease font under real window managers: openbox maximises a
# window without a maximise function, xfwm4 refuses it. Runs the window tests
# named RealWindowManager_* on X under each window manager that is installed.
set -uo pipefail
trap 'stop_xvfb' EXIT
build=$3
. "$2/tests/shell/shell_support.sh"
tests_bin="$build/tests/appearance_window_test"
[ -x "$tests_bin" ] || { echo "no $tests_bin"; exit 77; }
need Xvfb xprop

ran=0
failed=0
for wm in openbox xfwm4; do
  command -v "$wm" >/dev/null || { echo "skip $wm: not installed"; continue; }
  # xfwm4 reads its settings over the session bus (with_xvfb gives one).
  if [ "$wm" = xfwm4 ] && ! command -v dbus-run-session >/dev/null; then
    echo "skip xfwm4: needs dbus-run-session"; continue
  fi
  home=$(mktemp -d)
  echo "== $wm"
  HOME="$home" XDG_CONFIG_HOME="$home/config" with_xvfb bash -c '
    wm=$1; tests_bin=$2
    "$wm" >/dev/null 2>&1 &
    wm_pid=$!
    # Wait until the window manager has announced itself on the root window.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.1
    done
    QT_QPA_PLATFORM=xcb "$tests_bin" --gtest_filter="*RealWindowManager_*" --gtest_also_run_disabled_tests=0
    rc=$?
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    exit $rc
  ' _ "$wm" "$tests_bin"
  rc=$?
  rm -rf "$home"
  ran=$((ran + 1))
  [ $rc -eq 0 ] || { echo "FAILED under $wm"; failed=1; }
done
[ $ran -gt 0 ] || exit 77
exit $failed

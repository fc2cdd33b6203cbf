#!/usr/bin/env bash
# Choosers and the Defaults box on the monitor that shows the main window: the
# font tests named SecondMonitor_* with two offscreen monitors side by side, and
# window frames, as a window manager would add them.
set -euo pipefail
build=$3
tests_bin="$build/tests/appearance_font_test"
[ -x "$tests_bin" ] || { echo "no $tests_bin"; exit 77; }
config=$(mktemp --suffix=.json)
trap 'rm -f "$config"' EXIT
cat > "$config" <<'JSON'
{
  "windowFrameMargins": true,
  "screens": [
    { "name": "left", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 },
    { "name": "right", "x": 1024, "y": 100, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 }
  ]
}
JSON
QT_QPA_PLATFORM="offscreen:configfile=$config" "$tests_bin" --gtest_filter='*SecondMonitor_*'

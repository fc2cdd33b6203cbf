#!/usr/bin/env bash
# The first command-line argument is a file name, whatever it looks like: one
# that reads like an option of the toolkit (-platform, -reverse, -style x, ...)
# or begins with a dash must reach OpenFile. Each run names a file that does not
# exist, so the not-found notice (captioned with the application title,
# "glintra") proves
# the name got there; without it the main window would come up with no notice.
set -u
BIN=$(realpath "$1") SRC=$(realpath "$2")
. "$SRC/tests/shell/shell_support.sh"
need Xvfb xdotool
WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
private_home "$WORK"
mkdir -p "$WORK/cwd"

cat > "$WORK/inner.sh" <<'INNER'
set -u
BIN=$1 SRC=$2
. "$SRC/tests/shell/shell_support.sh"
unset QT_QPA_PLATFORM   # a real window on the X server
P=
trap '[ -n "$P" ] && kill -KILL $P 2>/dev/null' EXIT
# Each line: the arguments of one run. The first is the missing file, or the
# first after "--" (--help and --version alone are answered on the terminal).
while IFS= read -r line; do
  eval "set -- $line"
  "$BIN" "$@" >/dev/null 2>&1 & P=$!
  # Only a shown window counts: the toolkit's hidden leader window shares the
  # notice's caption, the application title "glintra".
  if wait_named glintra >/dev/null; then
    # What follows the notice (the main window, a normal end) is the start-up
    # test's; here the notice is the proof.
    echo "ok   $line"
  else
    if kill -0 $P 2>/dev/null; then echo "FAIL $line: no not-found notice (the name did not reach OpenFile)"
    else wait $P; echo "FAIL $line: the program ended with code $? before any notice"; fi
    FAILED=1
  fi
  kill -KILL $P 2>/dev/null; wait $P 2>/dev/null; P=
done <<'CASES'
-platform
-platform x.nfo
-reverse
-style
-style x.nfo
-stylesheet x.nfo
-geometry
-geometry 10x10
-title
-qwindowtitle
-qwindowgeometry
-qwindowicon
-widgetcount
-nograb
-dograb
-session x
-display :99
-name
-x.nfo
--
-
-- --help
-- --version
-- --
-- -platform
CASES
exit $FAILED
INNER
cd "$WORK/cwd" && with_xvfb timeout 300 bash "$WORK/inner.sh" "$BIN" "$SRC"

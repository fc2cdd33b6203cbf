#!/usr/bin/env bash
# The program writes nothing but its settings file. The real program runs on an
# X server with fresh home, configuration, cache, data, state and runtime
# folders; a user opens a file through the Open dialog (a double-click on the
# view), picks a font in the font chooser and a background in the colour
# chooser, and ends the program with Exit. Afterwards the only file created or
# changed under those folders and the current folder is Glintra_v1.0.ini.
set -u
BIN=$(realpath "$1") SRC=$(realpath "$2")
. "$SRC/tests/shell/shell_support.sh"
need Xvfb xdotool xwininfo
WORK=$(mktemp -d)
# KEEP_WORK=1 keeps the folders (and failed.png, the screen at a failure) to look at.
trap 'stop_xvfb; [ -n "${KEEP_WORK:-}" ] && echo "kept $WORK" || rm -rf "$WORK"' EXIT
# The program runs on a session bus of its own (with_xvfb), whose files are kept
# apart: what appears under these folders is the program's.
private_home "$WORK"
mkdir -p "$WORK/cwd"
printf 'stray writes test\r\n\xdb\xdb\xdb\r\n' > "$WORK/cwd/shown.nfo"
printf 'neighbour\r\n' > "$WORK/cwd/other.diz"

# Every entry with its type, size and change time; the current folder too.
snapshot() {
  find "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" \
       "$XDG_RUNTIME_DIR" "$WORK/cwd" -mindepth 1 -printf '%y %s %T@ %C@ %p\n' 2>/dev/null | sort -k5
}
snapshot > "$WORK/before"

cat > "$WORK/inner.sh" <<'INNER'
set -u
BIN=$1 WORK=$2 SRC=$3
. "$SRC/tests/shell/shell_support.sh"
unset QT_QPA_PLATFORM   # a real window on the X server, not offscreen
P=
trap '[ -n "$P" ] && kill -KILL $P 2>/dev/null' EXIT
step() { echo "---- $*"; }
on_fail() { import -window root "$WORK/failed.png" 2>/dev/null; }

cd "$WORK/cwd"
"$BIN" & P=$!
MAIN=$(wait_named 'Glintra v1.0') || fail "no main window"
sleep 0.5

step "Open dialog (double-click on the view)"
eval "$(xdotool getwindowgeometry --shell "$MAIN")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click --repeat 2 --delay 80 1
D=$(wait_other) || fail "no Open dialog"
xdotool windowactivate --sync "$D" 2>/dev/null
sleep 0.5
xdotool type --delay 20 "$WORK/cwd/shown.nfo"
xdotool key Return
wait_no_other || fail "Open dialog stayed"

# Opens a chooser from the Options menu, checks its title and accepts it.
accept_chooser() {
  local item=$1 title=$2 W
  step "$title (Опции)"
  menu_item 2 "$item"
  W=$(wait_other) || fail "no $title chooser"
  [ "$(xdotool getwindowname "$W")" = "$title" ] || fail "not the $title chooser: $(xdotool getwindowname "$W")"
  sleep 0.5
  xdotool key Return
  wait_no_other || fail "$title chooser stayed"
}
accept_chooser 0 "Шрифт"
accept_chooser 1 "Цвет"

step "Exit (Файл, Выход)"
menu_item 0 1
wait_end || fail "the program did not end after Exit"
[ $RC = 0 ] || fail "exit code $RC"
echo "ok   the program ended with code 0"
INNER
with_xvfb timeout 240 bash "$WORK/inner.sh" "$BIN" "$WORK" "$SRC" || exit 1

snapshot > "$WORK/after"
fail=0
# Entries that are new or changed (size or times), each judged on its own.
diff "$WORK/before" "$WORK/after" | sed -n 's/^> //p' > "$WORK/changed"
while read -r type size mtime ctime path; do
  case "$path" in
    "$XDG_CONFIG_HOME/Glintra_v1.0.ini") echo "ok   written: ${path#$WORK/} ($size bytes)"; continue ;;
    # The system's font library keeps a cache of its own under the cache folder.
    "$XDG_CACHE_HOME/fontconfig"|"$XDG_CACHE_HOME/fontconfig/"*) continue ;;
  esac
  # A folder that is merely touched (its entries changed) is judged by them.
  if [ "$type" = d ] && grep -q " $path\$" "$WORK/before"; then continue; fi
  echo "FAIL stray write: $type ${path#$WORK/}"; fail=1
done < "$WORK/changed"
grep -q "^f .* $XDG_CONFIG_HOME/Glintra_v1.0.ini\$" "$WORK/after" || { echo "FAIL no settings file written"; fail=1; }
# The file shown and its neighbour are as they were (content and times).
grep " $WORK/cwd/" "$WORK/before" > "$WORK/cwd-before"
grep " $WORK/cwd/" "$WORK/after" > "$WORK/cwd-after"
cmp -s "$WORK/cwd-before" "$WORK/cwd-after" || { echo "FAIL the current folder changed"; diff "$WORK/cwd-before" "$WORK/cwd-after"; fail=1; }
[ $fail = 0 ] && echo "ok   nothing else was written"
exit $fail

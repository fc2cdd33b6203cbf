#!/usr/bin/env bash
# No memory of our own is lost: the real program starts with a file, steps Next
# and Previous through its folder and ends with Exit, on an X server, under
# valgrind's leak check (or, in the sanitizer build, under LeakSanitizer, which
# then runs in the program itself and fails its exit code on a leak).
#
# Valgrind: a definite leak counts as ours when its allocation stack reaches our
# code (namespace glintra or the program's own file) before any library that keeps
# what it allocates until the process ends (Qt's D-Bus connection thread, libdbus's
# read buffer, glib's per-thread context of Qt's threads, fontconfig's caches).
# Those are listed but not counted.
set -u
BIN=$(realpath "$1") SRC=$(realpath "$2")
. "$SRC/tests/shell/shell_support.sh"
need Xvfb xdotool import
# GCC links the sanitizer runtime as a library, clang into the program itself.
if ldd "$BIN" | grep -q libasan || grep -q __asan_init "$BIN"; then
  MODE=lsan
else
  need valgrind
  MODE=valgrind
fi
WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
private_home "$WORK"
mkdir -p "$WORK/files"
# Three files whose views differ a lot below their first lines.
for name in a.nfo b.nfo c.diz; do
  for i in $(seq 30); do
    case $name in a.nfo) printf '\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\r\n' ;;
                  b.nfo) printf '....  b  ....\r\n' ;;
                  *) printf '\xb0\xb1\xb2 c \xb2\xb1\xb0\r\n' ;; esac
  done > "$WORK/files/$name"
done

cat > "$WORK/inner.sh" <<'INNER'
set -u
BIN=$1 WORK=$2 SRC=$3 MODE=$4
. "$SRC/tests/shell/shell_support.sh"
unset QT_QPA_PLATFORM   # a real window on the X server
P=
trap '[ -n "$P" ] && kill -KILL $P 2>/dev/null' EXIT
if [ "$MODE" = valgrind ]; then
  valgrind --leak-check=full --show-leak-kinds=definite --num-callers=50 \
           --log-file="$WORK/valgrind.log" "$BIN" "$WORK/files/a.nfo" & P=$!
else
  "$BIN" "$WORK/files/a.nfo" 2>"$WORK/lsan.log" & P=$!
fi
MAIN=$(wait_named 'Glintra v1.0' 900) || fail "no main window"
[ "$MODE" = valgrind ] && export MENU_DELAY=1.5   # menus open slowly under valgrind
stable_view_sum >/dev/null
# Вид: Увеличить, Уменьшить, Следующий файл, Предыдущий файл (separators skipped).
menu_item 1 2
next=$(stable_view_sum)
menu_item 1 3
back=$(stable_view_sum)
# Opening sets the position to the list's first entry (in the folder's order,
# which need not be the opened file): Next shows the second, Previous the first.
[ "$next" != "$back" ] || fail "Next and Previous showed the same view"
echo "ok   stepped Next and Previous"
menu_item 0 1   # Файл, Выход
wait_end 600 || fail "the program did not end after Exit"
[ "$RC" = 0 ] || fail "exit code $RC"
echo "ok   ended with code 0"
INNER
with_xvfb timeout 300 bash "$WORK/inner.sh" "$BIN" "$WORK" "$SRC" "$MODE"
rc=$?
if [ "$MODE" = lsan ]; then
  [ -s "$WORK/lsan.log" ] && grep -A30 "LeakSanitizer" "$WORK/lsan.log"
  [ $rc = 0 ] && echo "ok   LeakSanitizer found no leak"
  exit $rc
fi
[ $rc = 0 ] || { tail -30 "$WORK/valgrind.log" 2>/dev/null; exit 1; }
grep -q "LEAK SUMMARY\|All heap blocks were freed" "$WORK/valgrind.log" || { echo "FAIL valgrind wrote no leak summary"; exit 1; }

# Split the log into loss records; judge each by its stack.
awk -v bin="$BIN" '
  # Walking out from the allocation, the first frame that is either ours or in a library that
  # keeps what it allocates until the process ends decides whose the block is: Qt reaches its
  # session-bus thread from our window set-up, yet that thread is the D-Bus library'\''s.
  function judge(   n, lines, i, line) {
    if (record == "") return
    ours = 0
    n = split(record, lines, "\n")
    for (i = 2; i <= n; i++) {
      line = lines[i]
      if (line ~ /\(in [^)]*lib(Qt6DBus|dbus-1|glib-2\.0|fontconfig)\.so/) break
      if (line ~ /glintra::/ || index(line, "(in " bin ")") > 0 || line ~ /: main \(/) { ours = 1; break }
    }
    print (ours ? "OURS" : "SYSTEM") "\t" first
    if (ours) print record > "/dev/stderr"
    record = ""
  }
  /are definitely lost in loss record/ { judge(); sub(/^==[0-9]+== /, ""); first = $0; record = $0 "\n"; next }
  record != "" && /^==[0-9]+==    (at|by) / { record = record $0 "\n"; next }
  record != "" { judge() }
  END { judge() }
' "$WORK/valgrind.log" > "$WORK/records" 2> "$WORK/ours"
grep "definitely lost:" "$WORK/valgrind.log" | sed 's/^==[0-9]*== */valgrind: /'
sed -n 's/^SYSTEM\t/system library, not counted: /p' "$WORK/records"
if grep -q '^OURS' "$WORK/records"; then
  echo "FAIL definite leaks of our own:"; cat "$WORK/ours"
  exit 1
fi
echo "ok   no definite leak of our own"

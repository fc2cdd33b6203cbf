#!/usr/bin/env bash
# A picture saved to a full disk: the error names the cause. The disk is a
# small file system of the test's own, filled up, in a user and mount namespace
# of its own (no root needed where unprivileged namespaces are allowed).
set -u
BUILD=$(readlink -f "$3")
TEST=$BUILD/tests/memo_picture_test
[ -x "$TEST" ] || exit 77
command -v unshare >/dev/null || { echo "SKIP needs unshare"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/full" "$WORK/home" "$WORK/run" && chmod 700 "$WORK/run"
unshare -rm true 2>/dev/null || { echo "SKIP no user namespaces here"; exit 77; }
out=$(HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/run QT_QPA_PLATFORM=offscreen \
      GLINTRA_FULL_FOLDER="$WORK/full" unshare -rm sh -c '
  mount -t tmpfs -o size=64k tmpfs "$GLINTRA_FULL_FOLDER" || exit 77
  echo "a picture saved before" > "$GLINTRA_FULL_FOLDER/old.png"
  # Fill it: the last write fails with "No space left on device".
  dd if=/dev/zero of="$GLINTRA_FULL_FOLDER/filler" bs=4k 2>/dev/null
  [ "$(df -P "$GLINTRA_FULL_FOLDER" | awk "NR==2{print \$4}")" = 0 ] || { echo "FAIL the disk is not full"; exit 1; }
  exec "$0" --gtest_filter="*FullDisk*"' "$TEST" 2>&1)
rc=$?
echo "$out"
[ $rc -eq 77 ] && { echo "SKIP cannot mount a file system here"; exit 77; }
[ $rc -eq 0 ] || { echo "FAIL the full-disk test failed"; exit 1; }
echo "$out" | grep -q '\[  PASSED  \] 1 test' || { echo "FAIL the full-disk test did not run"; exit 1; }
echo "ok   a full disk is named as the cause"

# The renderer on a disk with 4 KiB left and on a full one: one line that names
# the cause, exit 1, and the picture that was there kept whole.
RENDER=$BUILD/glintra-render
SAMPLE=$(readlink -f "$2")/samples/glintra-sample.nfo
[ -x "$RENDER" ] || { echo "FAIL no glintra-render in $BUILD"; exit 1; }
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$WORK/home "$RENDER" --size 256 "$SAMPLE" "$WORK/probe.png" || exit 1
[ "$(stat -c %s "$WORK/probe.png")" -gt 4096 ] || { echo "FAIL the thumbnail fits in the free space"; exit 1; }
rm -f "$WORK/probe.png"
out=$(HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/run GLINTRA_FULL_FOLDER="$WORK/full" \
      RENDER="$RENDER" SAMPLE="$SAMPLE" unshare -rm sh -c '
  d=$GLINTRA_FULL_FOLDER
  mount -t tmpfs -o size=64k tmpfs "$d" || exit 77
  printf "a picture saved before" > "$d/old.png"
  for free in 4k 0; do
    rm -f "$d/filler" "$d/spare"
    [ $free = 4k ] && dd if=/dev/zero of="$d/spare" bs=4k count=1 2>/dev/null
    dd if=/dev/zero of="$d/filler" bs=4k 2>/dev/null
    rm -f "$d/spare"
    for args in "--size 256" "--scale 1"; do
      for target in old.png new.png; do
        err=$("$RENDER" $args "$SAMPLE" "$d/$target" 2>&1 >/dev/null); rc=$?
        case "$rc:$err" in
          "1:glintra-render: "[Cc]"annot write the picture to $d/$target: No space left on device") ;;
          *) echo "FAIL $free free, $args, $target: exit $rc, said: $err"; exit 1 ;;
        esac
        [ "$(cat "$d/old.png")" = "a picture saved before" ] || { echo "FAIL old.png changed"; exit 1; }
        [ "$(ls -A "$d" | tr "\n" " ")" = "filler old.png " ] || { echo "FAIL left: $(ls -A "$d")"; exit 1; }
      done
    done
  done
  echo "renderer ok"' 2>&1)
rc=$?
echo "$out"
[ $rc -eq 77 ] && { echo "SKIP cannot mount a file system here"; exit 77; }
[ $rc -eq 0 ] && [ "${out##*$'\n'}" = "renderer ok" ] || { echo "FAIL the renderer on a full disk"; exit 1; }
echo "ok   the renderer on a full disk says why, exits 1 and keeps the old picture"

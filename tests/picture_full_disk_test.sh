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

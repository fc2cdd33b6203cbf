#!/usr/bin/env bash
# Root reads files of mode 000 and searches folders of mode 000, so permission
# cases tested as root test nothing. When the suite runs as root, this runs the
# hostile-file test's permission cases as user 65534 (nobody), and fails unless
# they really ran and passed there. Not root: the cases ran in
# hostile_files_test itself, and this has nothing to add.
set -u
BUILD=$3
T=$BUILD/tests/hostile_files_test
FILTER='HostileFiles.asAnotherUser_*'
[ -x "$T" ] || { echo "no $T"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "not root: hostile_files_test ran $FILTER itself"; exit 77; }
command -v setpriv >/dev/null || { echo "needs setpriv"; exit 77; }
AS_NOBODY=(setpriv --reuid=65534 --regid=65534 --clear-groups)
"${AS_NOBODY[@]}" test -x "$T" || { echo "user 65534 cannot reach $T"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
chown 65534:65534 "$WORK"
# The sanitizer suite's suppression file, where that user can read it (a later
# option overrides an earlier one).
if [ -n "${LSAN_OPTIONS:-}" ]; then
  install -m 644 "$(dirname "$0")/../lsan.supp" "$WORK/lsan.supp"
  export LSAN_OPTIONS="$LSAN_OPTIONS:suppressions=$WORK/lsan.supp"
fi
out=$("${AS_NOBODY[@]}" env HOME="$WORK" TMPDIR="$WORK" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
      "$T" --gtest_filter="$FILTER" 2>&1)
rc=$?
echo "$out" | grep -v propagateSizeHints
[ $rc = 0 ] || { echo "FAIL the permission cases failed as user 65534"; exit 1; }
echo "$out" | grep -q '^\[  SKIPPED \]' && { echo "FAIL the permission cases were skipped as user 65534"; exit 1; }
echo "$out" | grep -q '^\[  PASSED  \] [1-9]' || { echo "FAIL no permission case ran"; exit 1; }
echo "ok   permission cases passed as user 65534"

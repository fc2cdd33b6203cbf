#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen): the normal
# build, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# and every fuzz target for a minute. Ends with one "N passed, N failed" line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
export QT_QPA_PLATFORM=offscreen
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT

# The sample command may have configured build/ without tests: ask for them.
bash scripts/build.sh -DBUILD_TESTING=ON -DGLINTRA_BUILD_TESTS=ON -DGLINTRA_BUILD_BENCH=ON
ctest --test-dir build --output-on-failure -j "$(nproc)" 2>&1 | tee -a "$LOG"

if [ "${GLINTRA_QUICK:-0}" != 1 ]; then
  bash scripts/sanitize.sh 2>&1 | tee -a "$LOG"
  bash scripts/fuzz.sh "${GLINTRA_FUZZ_SECONDS:-60}" 2>&1 | tee -a "$LOG"
fi

# pipefail has stopped us on any failure above; count what ran.
passed=0 failed=0
while read -r total fails; do
  passed=$((passed + total - fails)); failed=$((failed + fails))
done < <(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' "$LOG")
fuzzers=$(grep -c '^fuzz .*: Done' "$LOG" || true)
echo "$((passed + fuzzers)) passed, $failed failed"

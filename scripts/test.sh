#!/usr/bin/env bash
# CI: installs what is missing, then builds and runs every test (offscreen) in turn:
# the program built without any test library, a Release build with GCC (with the
# benchmarks and the package test), a clang build under AddressSanitizer and
# UndefinedBehaviorSanitizer (the suite, and clang-tidy over its compile database), and
# every fuzz target for a minute.
# Four builds, not six: the program without the test libraries is the GCC build's first
# half (configured without them, then again with them, which compiles only the tests and
# benchmarks), and the clang suite is the sanitizer suite. Sized for a machine of 2 cores.
# GLINTRA_QUICK=1 runs the GCC build's suite only. Warnings are errors here (the presets).
# Every step runs even after a failure; the last line counts tests and fuzz targets,
# "N passed, N failed" (a build that fails counts as one failure), and the exit code is
# non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests || exit 1
export QT_QPA_PLATFORM=offscreen
JOBS=$(nproc)
LOG=$(mktemp)
trap 'rm -f "$LOG" "$CPU_TIMES"' EXIT
build_failures=0

# The CPU time (user and system) of the finished commands, in whole seconds: on a loaded
# machine the wall time says little, and this sum over the cores is a two-core run's floor.
# `times` runs in this shell (a subshell would count none of its parent's children).
CPU_TIMES=$(mktemp)
cpu() {
  times >"$CPU_TIMES"
  CPU=$(awk 'END { s = 0; for (i = 1; i <= NF; i++) { split($i, p, "m"); s += p[1] * 60 + p[2] }
             printf "%d", s }' "$CPU_TIMES")
}
step() { cpu; echo "==== $*  (at $((SECONDS / 60)) min $((SECONDS % 60)) s, CPU $CPU s)"; }
# configure-and-build PRESET: counts a failure and returns non-zero when it does not build.
build() {
  if cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$JOBS"; then return 0; fi
  echo "BUILD FAILED: $1"; build_failures=$((build_failures + 1)); return 1
}

step "formatting"
bash scripts/format-check.sh || { echo "FORMAT CHECK FAILED"; build_failures=$((build_failures + 1)); }

suite() { ctest --preset "$@" -j "$JOBS" 2>&1 | tee -a "$LOG"; }

step "Release, GCC: the program without GoogleTest and Google Benchmark"
# What a packager builds: the program alone, which must neither need the test libraries
# nor leave anything out of the build that it needs. The same compiler and flags as the
# suite's build below, in its folder, so that its objects serve that build too.
ALONE=(-DBUILD_TESTING=OFF -DGLINTRA_BUILD_BENCH=OFF
       -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
WITH_TESTS=(-DBUILD_TESTING=ON -DGLINTRA_BUILD_BENCH=ON
            -DCMAKE_DISABLE_FIND_PACKAGE_GTest=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=OFF)
rm -f build-release-gcc/glintra
if ! cmake --preset release-gcc "${ALONE[@]}" >/dev/null; then
  echo "CONFIGURE FAILED without the test libraries"; build_failures=$((build_failures + 1))
elif ! cmake --build --preset release-gcc -j "$JOBS" >/dev/null || [ ! -x build-release-gcc/glintra ]; then
  echo "BUILD FAILED without the test libraries"; build_failures=$((build_failures + 1))
fi

step "Release, GCC"
if cmake --preset release-gcc "${WITH_TESTS[@]}" >/dev/null && build release-gcc; then
  step "Release, GCC: the suite"
  suite release-gcc
  step "tests that install the package on this machine"
  suite system
fi

if [ "${GLINTRA_QUICK:-0}" != 1 ]; then
  step "clang, AddressSanitizer and UndefinedBehaviorSanitizer"
  if build asan; then
    step "clang, AddressSanitizer and UndefinedBehaviorSanitizer: the suite"
    suite asan
    # The tests of files rather than code, and the Wayland one, whose leaks LeakSanitizer
    # cannot tell from ours (tests/CMakeLists.txt): on the clang build, without the leak check.
    step "clang: the tests the sanitizer suite leaves out"
    suite asan-unchecked
    step "clang-tidy"
    # Over the sanitizer build's compile database; findings count as one failure, as a
    # build that fails does.
    bash scripts/tidy.sh build-asan || { echo "TIDY FAILED"; build_failures=$((build_failures + 1)); }
  fi
  step "fuzz targets"
  build fuzz && bash scripts/fuzz.sh "${GLINTRA_FUZZ_SECONDS:-60}" 2>&1 | tee -a "$LOG"
fi

# Count what ran: ctest's summary lines, less the tests it skipped, and the fuzz targets.
passed=0 failed=$build_failures
while read -r total fails; do
  passed=$((passed + total - fails)); failed=$((failed + fails))
done < <(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' "$LOG")
skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$LOG" || true)
passed=$((passed - skipped))
passed=$((passed + $(grep -c '^fuzz .*: Done' "$LOG" || true)))
failed=$((failed + $(grep -c '^fuzz .*: FINDING' "$LOG" || true)))
cpu
echo "==== done in $((SECONDS / 60)) min $((SECONDS % 60)) s, CPU $CPU s"
[ "$skipped" -eq 0 ] || echo "$skipped skipped"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

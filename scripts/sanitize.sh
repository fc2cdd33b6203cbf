#!/usr/bin/env bash
# Builds everything with ASan + UBSan (preset "asan") and runs the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
cmake --preset asan >/dev/null
cmake --build build-asan -j "$(nproc)"
# Leak reports from system libraries are filtered in tests/lsan.supp, each with its reason.
# strict_string_checks stays off: libxkbcommon-x11 hands strndup() a counted,
# unterminated buffer, which is correct use that the strict check reports.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE no-sanitize

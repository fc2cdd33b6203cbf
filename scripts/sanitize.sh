#!/usr/bin/env bash
# Builds everything with ASan + UBSan and runs the test suite (presets "asan"). The sanitizer
# options are the test preset's: leak reports from system libraries are filtered in
# tests/lsan.supp, each with its reason; strict_string_checks stays off, because
# libxkbcommon-x11 hands strndup() a counted, unterminated buffer, which is correct use that
# the strict check reports.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)"

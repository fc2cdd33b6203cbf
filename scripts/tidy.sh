#!/usr/bin/env bash
# clang-tidy over every source of ours (the checks: .clang-tidy, and tests/.clang-tidy for
# the tests), from the compile database of a clang build (and of the KDE plugin's build in its
# kde/ folder), one file per core. The build must
# have run once (the tests include files that moc generates): by default build-release-clang,
# made by `cmake --preset release-clang && cmake --build --preset release-clang`; another
# clang build folder can be named as the first argument (CI names build-asan, the sanitizer
# build, which is clang's). Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-release-clang}
if [ ! -f "$BUILD/compile_commands.json" ]; then
  echo "tidy: no $BUILD/compile_commands.json; build with the release-clang preset first" >&2
  exit 2
fi
RUN=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
if [ -z "$RUN" ]; then
  echo "tidy: run-clang-tidy is missing (Debian package clang-tidy)" >&2
  exit 2
fi
# Only our own files; the build's generated sources have no say.
"$RUN" -p "$BUILD" -j "$(nproc)" -quiet "$PWD/(src|tests|bench|fuzz|tools)/" >"$BUILD/tidy.log" 2>&1 && status=0 || status=$?
# The KDE thumbnail plugin is a build of its own (kde/, Qt 5) inside that one, when it was made.
if [ -f "$BUILD/kde/compile_commands.json" ]; then
  "$RUN" -p "$BUILD/kde" -j "$(nproc)" -quiet "$PWD/kde/" >>"$BUILD/tidy.log" 2>&1 || status=$?
fi
# The findings, without the commands and counts that run-clang-tidy prints around them.
grep -E '^/.*: (warning|error): |^ ' "$BUILD/tidy.log" | grep -v '^ *[0-9]* warnings generated' || true
if [ "$status" -eq 0 ]; then echo "tidy: no findings"; else echo "tidy: findings above (the whole run: $BUILD/tidy.log)"; fi
exit "$status"

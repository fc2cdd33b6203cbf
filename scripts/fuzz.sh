#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60),
# all at once, each on a scratch copy of its seed corpus. Fails on any finding;
# the input of each finding is kept in build-fuzz/artifacts/<target>-crash-...
# (or -leak-, -timeout-, -oom-): rerun it with build-fuzz/fuzz/<target>_fuzz FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)" >/dev/null
# The fuzz build does not make undefined behaviour fatal by itself: without
# halt_on_error a UBSan report would be printed and the run would still pass.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ARTIFACTS=build-fuzz/artifacts
mkdir -p "$ARTIFACTS"
pids=()
names=()
for bin in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$bin" _fuzz)
  mkdir -p "$WORK/$name"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$WORK/$name/"
  "$bin" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
         -artifact_prefix="$ARTIFACTS/$name-" "$WORK/$name" >"$WORK/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
fail=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: $(grep -E '^Done [0-9]+ runs' "$WORK/${names[$i]}.log" || echo done)"
  else
    echo "fuzz ${names[$i]}: FINDING"; tail -40 "$WORK/${names[$i]}.log"
    find "$ARTIFACTS" -name "${names[$i]}-*" -newer "$WORK" -printf 'kept: %p\n'
    fail=1
  fi
done
exit $fail

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen): the normal
# build, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# and every fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"

if [ "${GLINTRA_QUICK:-0}" != 1 ]; then
  bash scripts/sanitize.sh
  bash scripts/fuzz.sh "${GLINTRA_FUZZ_SECONDS:-60}"
fi

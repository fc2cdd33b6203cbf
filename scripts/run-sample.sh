#!/usr/bin/env bash
# Installs what building and running need (nothing of the test suite), builds the program alone,
# and shows the sample NFO.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DBUILD_TESTING=OFF -DGLINTRA_BUILD_BENCH=OFF
exec build/glintra samples/glintra-sample.nfo

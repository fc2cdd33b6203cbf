#!/usr/bin/env bash
# Installs what is missing, builds, and shows the sample NFO.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/glintra samples/glintra-sample.nfo

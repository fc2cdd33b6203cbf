#!/usr/bin/env bash
# Fails, naming each file, when a C++ source of the tree is not as clang-format (the version
# Debian 12 ships, with .clang-format) writes it. Tables whose alignment means something sit
# between "// clang-format off" and "// clang-format on".
#
#   format-check.sh          check
#   format-check.sh --fix    rewrite the files in place
set -uo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    bad=1
  fi
done
[ "$bad" -eq 0 ] || echo "run scripts/format-check.sh --fix"
exit "$bad"

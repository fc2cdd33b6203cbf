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
# One clang-format for all files (a process a file took a second each on a busy machine); it
# names each line it would change, and the files are taken from those lines.
out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1)
status=$?
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$out" | sort -u)
for f in "${bad[@]}"; do echo "not formatted: $f"; done
if [ "$status" -ne 0 ] && [ ${#bad[@]} -eq 0 ]; then
  echo "$out"
  echo "clang-format failed"
  exit 1
fi
[ ${#bad[@]} -eq 0 ] || echo "run scripts/format-check.sh --fix"
[ "$status" -eq 0 ]

#!/usr/bin/env bash
# Checks that every C++ source the repository tracks is laid out as .clang-format says
# (clang-format 14, Debian's). Prints the files that differ and fails when there is one;
# `git ls-files '*.cpp' '*.h' | xargs clang-format -i` lays them out.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'Not laid out as .clang-format says:\n'
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "Sources follow .clang-format."

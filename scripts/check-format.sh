#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ source is not as .clang-format lays it out.
# The layering test's fixture is left as it is: its expected messages name its line numbers.
# With --fix, formats the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null 2>&1 || format=clang-format
mapfile -t files < <(find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' \) \
  -not -path 'tests/layering/fixture/*' | LC_ALL=C sort)
if [ "${1:-}" = "--fix" ]; then
  exec "$format" -i "${files[@]}"
fi
exec "$format" --dry-run --Werror "${files[@]}"

#!/usr/bin/env bash
# The C++ sources in the code's one style (.clang-format).
#   scripts/format.sh          reformats every C++ file in place
#   scripts/format.sh --check  changes nothing; fails naming the files that differ
set -euo pipefail
cd "$(dirname "$0")/.."

# One version of the formatter, as its output differs between versions.
format=clang-format-14
command -v "$format" >/dev/null 2>&1 || { echo "$format is not installed (scripts/setup.sh test)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  "$format" --dry-run --Werror "${files[@]}"
  echo "format: ${#files[@]} files in style"
else
  "$format" -i "${files[@]}"
fi

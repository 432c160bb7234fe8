#!/usr/bin/env bash
# clang-tidy 14 over the project's own sources, with the checks of
# .clang-tidy and the compile_commands.json of a configured build folder
# (build/ unless named). Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if ! command -v run-clang-tidy-14 >/dev/null; then
  echo "run-clang-tidy-14 is missing; scripts/setup.sh installs clang-tidy-14" >&2
  exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "$build/compile_commands.json is missing; configure the build first (make build)" >&2
  exit 1
fi
# The build's flags are GCC's; clang leaves alone the warning options it
# does not know.
run-clang-tidy-14 -p "$build" -clang-tidy-binary clang-tidy-14 -j "${JOBS:-$(nproc)}" -quiet \
  -extra-arg=-Wno-unknown-warning-option \
  "$PWD/(base|bench|console|fuzz|game|headless|host|link|menu|platform|render|services|tests|web)/"

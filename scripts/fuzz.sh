#!/usr/bin/env bash
# Builds the fuzz targets with clang (the preset fuzz, folder build-fuzz)
# and runs each one for a while, all at once: every program named *_fuzz
# that the fuzz/ folder defines, starting from its seeds in
# fuzz/corpus/<name>/.
#   FUZZ_SECONDS=60 scripts/fuzz.sh     longer runs (default 20 s each)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
build=build-fuzz

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is needed (scripts/setup.sh installs it)" >&2
  exit 1
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"

# Each target in a process of its own, side by side; then their results in
# turn.
run_target() {
  local target=$1 name corpus seeds=()
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  "$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/" "$corpus" "${seeds[@]}" 2>"$build/$name.log"
}
pids=()
targets=("$build"/bin/*_fuzz)
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  name="$(basename "${targets[i]}")"
  echo "== $name: ${seconds} s"
  if ! wait "${pids[i]}"; then
    echo "fuzz.sh: $name found a failure; see $build/$name.log and the crash-* file in $build/" >&2
    tail -n 30 "$build/$name.log" >&2
    status=1
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/$name.log" || true
  fi
done
exit $status

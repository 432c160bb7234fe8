#!/usr/bin/env bash
# Builds the fuzz targets with clang (build dir build-fuzz) and runs each
# one for a while: every program named *_fuzz that the fuzz/ folder
# defines, starting from its seeds in fuzz/corpus/<name>/.
#   FUZZ_SECONDS=60 scripts/fuzz.sh     longer runs (default 20 s each)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
build="${FUZZ_BUILD:-build-fuzz}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is needed (scripts/setup.sh installs it)" >&2
  exit 1
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
  -DZEL_FUZZ=ON -DZEL_TESTS=OFF -DZEL_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc 2>/dev/null || echo 2)"

status=0
for target in "$build"/bin/*_fuzz; do
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "== $name: ${seconds} s"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/" "$corpus" "${seeds[@]}" 2>"$build/$name.log"; then
    echo "fuzz.sh: $name found a failure; see $build/$name.log and the crash-* file in $build/" >&2
    tail -n 30 "$build/$name.log" >&2
    status=1
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/$name.log" || true
  fi
done
exit $status

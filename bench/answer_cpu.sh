#!/usr/bin/env bash
# Processor time per answered problem in a terminal, as the problems grow
# (bench/answer_cpu.py): the game answered 10, 100 and 1000 times on a fresh
# pseudo-terminal of 80 x 25, RUNS (default 3) runs of each, the median and
# min-max per problem of the host, the program and both. With a second
# BIN_DIR the same for that build, its runs taking turns with the first's,
# so that both see the same machine.
#
#   bench/answer_cpu.sh BIN_DIR [OTHER_BIN_DIR]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
dirs=("$(cd "$1" && pwd)")
[ -z "${2:-}" ] || dirs+=("$(cd "$2" && pwd)")
runs=${RUNS:-3}
counts=${COUNTS:-10 100 1000}
python=/usr/bin/python3
[ -x "$python" ] || python=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '2\r\n' >"$work/Zelplay.DAT"

summary() {
  tr ' ' '\n' | sed -n "s/^$1=//p" | sort -g | awk '
    { v[NR] = $1 }
    END {
      if (NR == 0) { print "-"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.3f (%.3f-%.3f)", m, v[1], v[NR]
    }'
}

declare -A figures
for n in $counts; do
  for ((r = 0; r < runs; r++)); do
    for i in "${!dirs[@]}"; do
      line=$(cd "$work" && "$python" "$here/answer_cpu.py" "$n" -- "${dirs[$i]}/zelplay") || line=
      figures[$i,$n]+="$line"$'\n'
    done
  done
done

echo "ms of processor time per answered problem, median (min-max) of $runs runs"
for i in "${!dirs[@]}"; do
  echo "${dirs[$i]}"
  for n in $counts; do
    f=${figures[$i,$n]}
    printf '  %5d problems: both %s, host %s, bytes to the terminal %s\n' "$n" \
      "$(summary per_problem <<<"$f")" "$(summary host_per_problem <<<"$f")" \
      "$(summary bytes_per_problem <<<"$f" | sed 's/\.000//g')"
  done
done

#!/usr/bin/env bash
# Processor time per answered problem in a terminal, as the problems grow
# (bench/answer_cpu.py): the game answered 10, 100 and 1000 times on a fresh
# pseudo-terminal of 80 x 25, RUNS (default 3) runs of each, the median and
# min-max per problem of the host, the program and both. With a second
# BIN_DIR the same for that build, its runs taking turns with the first's,
# so that both see the same machine.
#
#   bench/answer_cpu.sh BIN_DIR [OTHER_BIN_DIR]
#
# A problem takes about a quarter of a second (the top rung's two misses
# take most of it): 1000 problems are 4 to 5 minutes a run, the default's
# three runs of two builds half an hour. Each run's figures are printed
# as it ends (to standard error, the summary to standard output), so that
# a bench cut short still leaves the runs it made, and a run that fails
# says so.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
dirs=()
for dir in "$1" ${2:+"$2"}; do
  if [ ! -x "$dir/zelplay" ]; then
    echo "answer_cpu.sh: $dir has no zelplay (BIN_DIR is a build's bin folder)" >&2
    exit 1
  fi
  dirs+=("$(cd "$dir" && pwd)")
done
runs=${RUNS:-3}
counts=${COUNTS:-10 100 1000}
python=/usr/bin/python3
[ -x "$python" ] || python=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '2\r\n' >"$work/Zelplay.DAT"

summary() {
  tr ' ' '\n' | sed -n "s/^$1=//p" | sort -g | awk -v runs="$runs" '
    { v[NR] = $1 }
    END {
      if (NR == 0) { print "- (no run ended)"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.3f (%.3f-%.3f)", m, v[1], v[NR]
      if (NR < runs) printf " of %d runs only", NR
    }'
}

declare -A figures
for n in $counts; do
  for ((r = 0; r < runs; r++)); do
    for i in "${!dirs[@]}"; do
      if line=$(cd "$work" && "$python" "$here/answer_cpu.py" "$n" -- "${dirs[$i]}/zelplay"); then
        echo "run $((r + 1)) of $runs, ${dirs[$i]}: $line" >&2
      else
        echo "run $((r + 1)) of $runs, ${dirs[$i]}, $n problems: failed (its message above), left out" >&2
        line=
      fi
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

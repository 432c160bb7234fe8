#!/usr/bin/env bash
# A class logged in at once: N idle sessions of zelplay (waiting for an
# answer) and N of bsdgames' arithmetic, each on a pseudo-terminal of its
# own of 80 x 25 (bench/classroom.py), ROUNDS (default 3) rounds taking
# turns, and what they hold a session: the fall in MemAvailable (all the
# kernel holds for them included), their PSS, their page tables and kernel
# stacks, their processes; medians (min-max), and ours against arithmetic.
#
#   bench/classroom.sh BIN_DIR [N]
#
# The fall in MemAvailable counts whatever else the machine did meanwhile:
# on a busy machine take more rounds, or the PSS.
set -euo pipefail

bin=$(cd "$1" && pwd)
n=${2:-300}
here=$(cd "$(dirname "$0")" && pwd)
rounds=${ROUNDS:-3}
arithmetic=$(command -v arithmetic || ls /usr/games/arithmetic 2>/dev/null || true)
if [ -z "$arithmetic" ]; then
  echo "arithmetic (bsdgames) is needed: apt-get install bsdgames" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '2\r\n' >"$work/Zelplay.DAT"

summary() {
  tr ' ' '\n' | sed -n "s/^$1=//p" | sort -g | awk -v d="${2:-0}" '
    { v[NR] = $1 }
    END {
      if (NR == 0) { print "-"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.*f (%.*f-%.*f)", d, m, d, v[1], d, v[NR]
    }'
}

ours= theirs= ratios=
for ((r = 0; r < rounds; r++)); do
  # zelplay's title gives way to the playing field after 3 s.
  a=$(cd "$work" && python3 "$here/classroom.py" "$n" 5 -- "$bin/zelplay")
  b=$(cd "$work" && python3 "$here/classroom.py" "$n" 2 -- "$arithmetic")
  ours+="$a"$'\n'
  theirs+="$b"$'\n'
  fa=$(sed -n 's/.*fall_kb=\([^ ]*\).*/\1/p' <<<"$a")
  fb=$(sed -n 's/.*fall_kb=\([^ ]*\).*/\1/p' <<<"$b")
  ratios+="ratio=$(awk -v a="$fa" -v b="$fb" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')"$'\n'
done

echo "$n idle sessions on pseudo-terminals of 80 x 25, $rounds rounds; a session, medians (min-max)"
for who in zelplay arithmetic; do
  f=$ours
  [ "$who" = zelplay ] || f=$theirs
  printf '%s\n' "$who"
  printf '  sessions drawn           %s of %s\n' "$(summary sessions <<<"$f")" "$n"
  printf '  fall in MemAvailable     %s kB\n' "$(summary fall_kb <<<"$f")"
  printf '  PSS                      %s kB\n' "$(summary pss_kb <<<"$f")"
  printf '  page tables, kernel stacks %s kB\n' "$(summary tables_kb <<<"$f")"
  printf '  processes                %s\n' "$(summary processes 2 <<<"$f")"
done
printf 'zelplay / arithmetic, fall in MemAvailable, round by round: %s\n' "$(summary ratio 2 <<<"$ratios")"

#!/usr/bin/env bash
# A class logged in at once: N idle sessions of zelplay (waiting for an
# answer), N of bsdgames' arithmetic and N bare pseudo-terminals, each
# session on a pseudo-terminal of its own of 80 x 25 (bench/classroom.py),
# ROUNDS (default 3) rounds, the order turning round by round, and what
# they hold a session: the fall in MemAvailable (all the kernel holds for
# them included), less the bare terminals' fall of the same round (what
# sshd's terminal takes whatever runs on it), their PSS, their page tables
# and kernel stacks, their processes; medians (min-max), and ours against
# arithmetic round by round.
#
#   bench/classroom.sh BIN_DIR [N]
#
# MemAvailable counts whatever else the machine does meanwhile: each
# measure is read once the figure has settled and taken again (up to 4
# times) when its fall as the sessions came and its rise as they went
# disagree; only rounds whose three measures agreed count in the falls.
# Run it on a quiet machine (the load is printed) and read the spread; the
# PSS with the page tables and kernel stacks counts only the sessions'
# processes.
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

# What the machine holds at once: N sessions of ours are 2 N processes and
# N pseudo-terminals; the driver holds one descriptor a session.
limits() {
  local pty_max pty_nr tasks pid_max threads_max nproc nofile avail
  pty_max=$(cat /proc/sys/kernel/pty/max)
  pty_nr=$(cat /proc/sys/kernel/pty/nr)
  echo "pseudo-terminals (kernel.pty.max less those open) $((pty_max - pty_nr))"
  tasks=$(cut -d' ' -f4 /proc/loadavg | cut -d/ -f2)
  pid_max=$(cat /proc/sys/kernel/pid_max)
  threads_max=$(cat /proc/sys/kernel/threads-max)
  echo "processes (kernel.pid_max less those running) $(((pid_max - tasks - 64) / 2))"
  echo "processes (kernel.threads-max less those running) $(((threads_max - tasks - 64) / 2))"
  nproc=$(ulimit -u)
  [ "$nproc" = unlimited ] || [ "$(id -u)" = 0 ] || echo "processes (ulimit -u) $(((nproc - 64) / 2))"
  nofile=$(ulimit -Hn)
  [ "$nofile" = unlimited ] || echo "descriptors (ulimit -Hn) $((nofile / 2 - 64))"
  avail=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
  echo "memory (MemAvailable at 2 MB a session) $((avail / 2048))"
}
most=$(limits | awk '{ v = $NF } NR == 1 || v < m { m = v } END { print m }')
if [ "$n" -gt "$most" ]; then
  echo "this machine holds at most $most sessions at once; its limits:" >&2
  limits | sed 's/^/  /' >&2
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
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$2"; }

measure() {
  case $1 in
    # zelplay's title gives way to the playing field after 3 s.
    zelplay) (cd "$work" && python3 "$here/classroom.py" "$n" 5 -- "$bin/zelplay") ;;
    arithmetic) (cd "$work" && python3 "$here/classroom.py" "$n" 5 -- "$arithmetic") ;;
    bare) python3 "$here/classroom.py" "$n" 5 ;;
  esac
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
ours= theirs= bare= nets= kept=0
order=(bare zelplay arithmetic)
for ((r = 0; r < rounds; r++)); do
  declare -A got=()
  for ((i = 0; i < 3; i++)); do
    who=${order[(i + r) % 3]}
    got[$who]=$(measure "$who")
  done
  ours+="${got[zelplay]}"$'\n'
  theirs+="${got[arithmetic]}"$'\n'
  bare+="${got[bare]}"$'\n'
  # A round counts in the falls when all three measures in it agreed.
  if grep -q 'agreed=0' <<<"${got[*]}"; then
    unset got
    continue
  fi
  kept=$((kept + 1))
  base=$(field fall_kb "${got[bare]}")
  a=$(field fall_kb "${got[zelplay]}")
  b=$(field fall_kb "${got[arithmetic]}")
  nets+=$(awk -v a="$a" -v b="$b" -v z="$base" 'BEGIN {
    printf "bare=%.1f ours_raw=%.1f theirs_raw=%.1f ours=%.1f theirs=%.1f ratio=%.3f raw_ratio=%.3f\n",
      z, a, b, a - z, b - z, (b - z > 0 ? (a - z) / (b - z) : 0), (b > 0 ? a / b : 0)
  }')$'\n'
  unset got
done

echo "$n idle sessions on pseudo-terminals of 80 x 25, $rounds rounds; a session, medians (min-max)"
echo "load average before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg)"
echo "rounds whose falls in MemAvailable agreed with their rises (the falls below): $kept of $rounds;" \
  "measures taken again: $(grep -o 'tries=[0-9]*' <<<"$ours$theirs$bare" | awk -F= '{ t += $2 - 1 } END { print t + 0 }')"
printf 'bare pseudo-terminals\n  fall in MemAvailable     %s kB\n' "$(summary bare <<<"$nets")"
for who in zelplay arithmetic; do
  f=$ours net=ours
  [ "$who" = zelplay ] || f=$theirs net=theirs
  printf '%s\n' "$who"
  printf '  sessions drawn           %s of %s\n' "$(summary sessions <<<"$f")" "$n"
  printf '  fall in MemAvailable     %s kB\n' "$(summary "${net}_raw" <<<"$nets")"
  printf '    less the bare terminal %s kB\n' "$(summary "$net" <<<"$nets")"
  printf '  PSS                      %s kB\n' "$(summary pss_kb <<<"$f")"
  printf '    of it anonymous pages  %s kB\n' "$(summary anon_kb <<<"$f")"
  printf '  page tables, kernel stacks %s kB\n' "$(summary tables_kb <<<"$f")"
  printf '  processes                %s\n' "$(summary processes 2 <<<"$f")"
done
printf 'zelplay / arithmetic, round by round\n'
printf '  fall in MemAvailable less the bare terminal %s\n' "$(summary ratio 2 <<<"$nets")"
printf '  fall in MemAvailable                        %s\n' "$(summary raw_ratio 2 <<<"$nets")"
pa=$(summary pss_kb <<<"$ours" | cut -d' ' -f1) ta=$(summary tables_kb <<<"$ours" | cut -d' ' -f1)
pb=$(summary pss_kb <<<"$theirs" | cut -d' ' -f1) tb=$(summary tables_kb <<<"$theirs" | cut -d' ' -f1)
xa=$(summary anon_kb <<<"$ours" | cut -d' ' -f1) xb=$(summary anon_kb <<<"$theirs" | cut -d' ' -f1)
ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f (%d against %d kB)", a / b, a, b }'; }
printf '  PSS, page tables and kernel stacks          %s\n' "$(ratio_of $((pa + ta)) $((pb + tb)))"
printf '  anonymous pages, page tables, kernel stacks %s\n' "$(ratio_of $((xa + ta)) $((xb + tb)))"

#!/usr/bin/env bash
# Start-up and footprint of a session, side by side with bsdgames'
# arithmetic where it is installed (a program that does what ours does, in
# a terminal, with nothing else): medians of several runs, with min-max.
#
#   bench/startup.sh BIN_DIR [PROBE_DIR]
#
# First, spawn to first picture of ours, arithmetic and the C floor
# (bench/floor.c, built as start_floor beside the benchmarks, or FLOOR),
# START_RUNS (default 21) runs taking turns; FIRST_ONLY=1 stops there.
# Then in a terminal (a fresh pseudo-terminal of 80 x 25, bench/pty_session.py):
# spawn to first picture, the session's RSS and PSS (host and program), its
# idle processor time and wake-ups a second (zelplay waiting for an
# answer), key to screen (a digit typed into the answer box), and the
# program switch gap (zelpick's choice 1 to the game's picture). In a
# window (Xvfb, when Xvfb, xdotool and the probes' window tools in
# PROBE_DIR are there): spawn to first picture. RUNS (default 7) runs of
# each, IDLE_RUNS (3) of IDLE_SECONDS (5) for the idle figures. The audio
# device is searched for as usual (no SDL_AUDIODRIVER), unless the caller
# sets one.
set -euo pipefail

bin=$(cd "$1" && pwd)
probes=${2:+$(cd "$2" && pwd)}
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-7}
idle_runs=${IDLE_RUNS:-3}
idle_seconds=${IDLE_SECONDS:-5}
arithmetic=$(command -v arithmetic || ls /usr/games/arithmetic 2>/dev/null || true)

# $work and start_xvfb: a private virtual X display, started for the
# window's figures.
source "$here/../tests/e2e/lib/xvfb.sh"
printf '2\r\n' >"$work/Zelplay.DAT"

# The figure NAME from lines of name=value figures on standard input:
# "median (min-max)".
summary() {
  tr ' ' '\n' | sed -n "s/^$1=//p" | sort -g | awk -v d="${2:-1}" '
    { v[NR] = $1 }
    END {
      if (NR == 0) { print "-"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.*f (%.*f-%.*f)", d, m, d, v[1], d, v[NR]
    }'
}

# session LABEL RUNS ARGS... -- COMMAND: the runs' figures, one line each.
session() {
  local n=$1
  shift
  local i
  for ((i = 0; i < n; i++)); do (cd "$work" && python3 "$here/pty_session.py" "$@") || true; done
}

report() {
  local label=$1 figures=$2 idle=$3
  printf '%s\n' "$label"
  printf '  spawn -> first picture   %s ms\n' "$(summary first 1 <<<"$figures")"
  printf '  RSS, PSS of the session  %s kB, %s kB\n' "$(summary rss 0 <<<"$figures")" "$(summary pss 0 <<<"$figures")"
  printf '  idle CPU                 %s %% of a core\n' "$(summary cpu 3 <<<"$idle")"
  printf '  idle wake-ups            %s a second\n' "$(summary wakes 1 <<<"$idle")"
  printf '  key -> screen            %s ms\n' "$(summary key 2 <<<"$figures")"
  if grep -q switch= <<<"$figures"; then
    printf '  program switch gap       %s ms\n' "$(summary switch 1 <<<"$figures")"
  fi
}

# The first picture of each, taking turns run by run so that all see the
# same machine: ours, arithmetic, the C floor (bench/floor.c), and ours
# against arithmetic run by run.
floor=${FLOOR:-$bin/../bench/start_floor}
[ "${floor#/}" != "$floor" ] || floor=$PWD/$floor
starts=${START_RUNS:-21}
turns=
for ((i = 0; i < starts; i++)); do
  a=$(session 1 --settle 0 -- "$bin/zelplay" | sed -n 's/.*first=\([^ ]*\).*/\1/p')
  b=
  [ -z "$arithmetic" ] || b=$(session 1 --settle 0 -- "$arithmetic" | sed -n 's/.*first=\([^ ]*\).*/\1/p')
  c=
  [ ! -x "$floor" ] || c=$(session 1 --settle 0 -- "$floor" | sed -n 's/.*first=\([^ ]*\).*/\1/p')
  turns+="ours=$a arithmetic=$b floor=$c"
  [ -z "$a" ] || [ -z "$b" ] || turns+=" ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')"
  turns+=$'\n'
done
echo "spawn -> first picture, 80 x 25, $starts runs taking turns; medians (min-max)"
printf '  zelplay                  %s ms\n' "$(summary ours 2 <<<"$turns")"
printf '  arithmetic (bsdgames)    %s ms\n' "$(summary arithmetic 2 <<<"$turns")"
printf '  C floor (bench/floor.c)  %s ms\n' "$(summary floor 2 <<<"$turns")"
printf '  zelplay / arithmetic     %s, run by run\n' "$(summary ratio 2 <<<"$turns")"
[ -n "${FIRST_ONLY:-}" ] && exit 0

echo "terminal, 80 x 25, $runs runs (idle: $idle_runs of $idle_seconds s); medians (min-max)"
# zelplay's title stays 3 s before the playing field comes.
ours=$(session "$runs" --settle 4 --key 5 -- "$bin/zelplay")
ours+=$'\n'$(session "$runs" --settle 0.2 --switch 1 -- "$bin/zelpick" | sed 's/first=[^ ]*//; s/rss=[^ ]*//; s/pss=[^ ]*//')
ours_idle=$(session "$idle_runs" --settle 4 --idle "$idle_seconds" -- "$bin/zelplay")
report "zelplay (zelpick for the switch)" "$ours" "$ours_idle"
if [ -n "$arithmetic" ]; then
  theirs=$(session "$runs" --settle 0.2 --key 5 -- "$arithmetic")
  theirs_idle=$(session "$idle_runs" --settle 0.2 --idle "$idle_seconds" -- "$arithmetic")
  report "arithmetic (bsdgames)" "$theirs" "$theirs_idle"
else
  echo "arithmetic (bsdgames) is not installed: skipped"
fi

# The window: spawn to the first picture with text on it.
if [ -z "$probes" ] || ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null \
  || [ ! -x "$probes/x_window_tool" ]; then
  echo "window: needs Xvfb, xdotool and PROBE_DIR with x_window_tool: skipped"
  exit 0
fi
start_xvfb 1600x1000x24
for ((i = 0; i < 100; i++)); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done
window=
for ((r = 0; r < runs; r++)); do
  start=$(date +%s%N)
  # Its own session (setsid in a process that leads no group: no fork), so
  # that the whole session can be ended as a group.
  (cd "$work" && exec setsid "$bin/zelplay" </dev/null >/dev/null 2>"$work/window-err.txt") &
  pid=$!
  shown=
  while [ $(($(date +%s%N) - start)) -lt 5000000000 ]; do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    # The picture was there when the grab that shows it began.
    grabbed=$(date +%s%N)
    if [ -n "$wid" ] && "$probes/x_window_tool" grab "$wid" "$work/frame.ppm" 2>/dev/null \
      && "$probes/window_frame_text" "$work/frame.ppm" 2>/dev/null | grep -q '[A-Za-z]'; then
      shown=$grabbed
      break
    fi
  done
  kill -TERM "$pid" 2>/dev/null || true
  sleep 0.2
  kill -KILL -- "-$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -n "$shown" ]; then
    window+="first=$(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.3f", (b - a) / 1e6 }')"$'\n'
  else
    echo "window run $r: no picture within 5 s $(head -c 200 "$work/window-err.txt")" >&2
  fi
done
echo "window (Xvfb), $runs runs"
printf '  spawn -> first picture   %s ms (the start of the first grab that shows it; a grab\n' "$(summary first 1 <<<"$window")"
echo "                           of the whole window takes 50-150 ms, so this is late by up to one)"

#!/usr/bin/env bash
# A session in a window, side by side with tuxmath where it is installed (a
# drill game of its own on SDL): spawn to first picture, idle processor
# time and wake-ups, memory. On a private virtual X display (Xvfb) of
# 1600 x 1000, no window manager, no audio device.
#
#   bench/window_figures.sh BIN_DIR PROBE_DIR
#
# - spawn -> first picture: from the start of the process to the first
#   grab of its window that is not all black (polled: a grab takes a few
#   ms); RUNS (default 7) runs, median (min-max).
# - idle: zelplay waiting for an answer, its cursor blinking; tuxmath on
#   its menu. Processor time of every process of the session, in % of one
#   core, and how often their threads were switched to (voluntary and
#   involuntary context switches), a second, over IDLE_SECONDS (10).
# - RSS and PSS of the session's processes together (smaps_rollup), kB.
set -euo pipefail

bin=$(cd "$1" && pwd)
probes=$(cd "$2" && pwd)
runs=${RUNS:-7}
seconds=${IDLE_SECONDS:-10}
tuxmath=$(command -v tuxmath || ls /usr/games/tuxmath 2>/dev/null || true)
# $work and start_xvfb: a private virtual X display.
source "$(dirname "$0")/../tests/e2e/lib/xvfb.sh"
needs xdotool
start_xvfb 1600x1000x24
export SDL_AUDIODRIVER=none
pid=
at_exit '[ -z "$pid" ] || kill -KILL -- "-$pid"'
printf '2\r\n' >"$work/Zelplay.DAT"

# The session's processes: the one started and its children.
session_pids() { echo "$1" $(pgrep -P "$1" || true); }
cpu_ns() {
  local total=0 p f
  for p in $(session_pids "$1"); do
    for f in /proc/"$p"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$f" 2>/dev/null || echo 0))); done
  done
  echo "$total"
}
switches() {
  local p
  for p in $(session_pids "$1"); do cat /proc/"$p"/task/*/status 2>/dev/null; done |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
memory() {
  local p
  for p in $(session_pids "$1"); do cat /proc/"$p"/smaps_rollup 2>/dev/null; done |
    awk '/^Rss:/ { r += $2 } /^Pss:/ { s += $2 } END { printf "%d %d", r, s }'
}
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (!NR) { print "-"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.0f (%.0f-%.0f)", m, v[1], v[NR] }'
}

# Starts the command in the work folder in a session of its own; sets pid
# and wid, and prints the milliseconds to its first picture.
launch() {
  local start now
  start=$(date +%s%N)
  (cd "$work" && exec setsid "$@" </dev/null >/dev/null 2>&1) &
  pid=$!
  wid=
  while now=$(date +%s%N) && [ $((now - start)) -lt 5000000000 ]; do
    [ -n "$wid" ] || wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    if [ -n "$wid" ] && "$probes/x_window_tool" grab "$wid" "$work/frame.ppm" 2>/dev/null \
      && "$probes/window_frame_text" "$work/frame.ppm" box 000000 >/dev/null 2>&1; then
      echo $(((now - start) / 1000000))
      return
    fi
  done
  echo "no picture within 5 s from $*" >&2
}
finish() {
  kill -TERM "$pid" 2>/dev/null || true
  sleep 0.2
  kill -KILL -- "-$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

figures() {
  local label=$1 settle=$2 firsts="" r c0 c1 s0 s1 mem
  shift 2
  for ((r = 0; r < runs; r++)); do
    firsts+="$(launch "$@")"$'\n'
    finish
  done
  launch "$@" >/dev/null
  sleep "$settle"
  mem=$(memory "$pid")
  c0=$(cpu_ns "$pid") s0=$(switches "$pid")
  sleep "$seconds"
  c1=$(cpu_ns "$pid") s1=$(switches "$pid")
  finish
  echo "$label"
  echo "  spawn -> first picture  $(grep . <<<"$firsts" | median) ms"
  awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t="$seconds" \
    'BEGIN { printf "  idle CPU                %.3f %% of a core\n  idle wake-ups           %.1f a second\n", c / (t * 1e7), s / t }'
  echo "  RSS, PSS                ${mem% *} kB, ${mem#* } kB"
}

echo "window on Xvfb 1600 x 1000, $runs starts, $seconds s idle"
figures "zelplay (waiting for an answer, cursor blinking)" 4 "$bin/zelplay"
if [ -n "$tuxmath" ]; then
  figures "tuxmath --windowed --nosound (its menu)" 3 "$tuxmath" --windowed --nosound
else
  echo "tuxmath is not installed: skipped"
fi

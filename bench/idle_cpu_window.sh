#!/usr/bin/env bash
# Measures what an idle session costs in a window: the processor time the
# console host and the program use over 10 s while the program waits, as a
# percentage of one core, and how often the host's main thread wakes. Runs
# the programs with no terminal on a private virtual X display (Xvfb).
#
#   bench/idle_cpu_window.sh BIN_DIR [PROBE_DIR]
#
# BIN_DIR holds zelplay (measured waiting for an answer, its cursor
# blinking); PROBE_DIR, when given, holds the test probe zel_probe_a
# (measured on a screen where nothing blinks and the cursor is hidden, and
# inside a 30 s waitSeconds on its first screen, whose text blinks). The figure to reach is under 0.5 %.
set -euo pipefail

bin=$(cd "$1" && pwd)
probes=${2:+$(cd "$2" && pwd)}
seconds=${IDLE_SECONDS:-10}
# $work and start_xvfb: a private virtual X display.
source "$(dirname "$0")/../tests/e2e/lib/xvfb.sh"
needs xdotool
start_xvfb 1600x1000x24
host=
at_exit '[ -z "$host" ] || kill -KILL "$host"'

# Processor time of a process, all its threads, in nanoseconds.
cpu_ns() {
  local total=0 f
  for f in /proc/"$1"/task/*/schedstat; do
    total=$((total + $(cut -d' ' -f1 "$f")))
  done
  echo "$total"
}
main_ns() { cut -d' ' -f1 "/proc/$1/task/$1/schedstat"; }
# How often the thread went to sleep and was woken.
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/task/$1/status"; }

# measure LABEL PROGRAM [KEYS]
measure() {
  local label=$1 program=$2 keys=${3:-}
  (cd "$work" && exec setsid "$program" </dev/null >/dev/null 2>/dev/null) &
  host=$!
  local wid= i
  for ((i = 0; i < 200; i++)); do
    wid=$(xdotool search --onlyvisible --pid "$host" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.05
  done
  [ -n "$wid" ] || { echo "no window for $program" >&2; exit 1; }
  xdotool windowfocus --sync "$wid"
  sleep 1  # the program is up and waiting
  if [ -n "$keys" ]; then
    xdotool key $keys
    sleep 0.5
  fi
  local child
  child=$(pgrep -P "$host" | head -1)
  local h0 m0 w0 p0 h1 m1 w1 p1
  h0=$(cpu_ns "$host"); m0=$(main_ns "$host"); w0=$(wakeups "$host"); p0=$(cpu_ns "$child")
  sleep "$seconds"
  h1=$(cpu_ns "$host"); m1=$(main_ns "$host"); w1=$(wakeups "$host"); p1=$(cpu_ns "$child")
  awk -v l="$label" -v h=$((h1 - h0)) -v m=$((m1 - m0)) -v w=$((w1 - w0)) -v p=$((p1 - p0)) -v s="$seconds" 'BEGIN {
    printf "%s, over %d s, in %% of one core:\n", l, s
    printf "  host %.3f (main thread %.3f, other threads %.3f), program %.3f, together %.3f\n",
           h / (s * 1e7), m / (s * 1e7), (h - m) / (s * 1e7), p / (s * 1e7), (h + p) / (s * 1e7)
    printf "  host main thread woken %.1f times a second\n", w / s }'
  kill -TERM "$host" 2>/dev/null || true
  wait "$host" 2>/dev/null || true
  host=
}

printf '2\r\n' >"$work/Zelplay.DAT"
measure "zelplay in a window waiting for an answer (cursor blinking)" "$bin/zelplay"
if [ -n "$probes" ]; then
  measure "probe in a window, nothing blinking, cursor hidden" "$probes/zel_probe_a" n
  measure "probe in a window inside waitSeconds 30, its text blinking" "$probes/zel_probe_a" w
fi

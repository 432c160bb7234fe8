#!/usr/bin/env bash
# Measures what an idle session costs: the processor time the console host
# and the program use over 10 s while the program waits, as a percentage
# of one core, and how often their threads wake (context switches, every
# thread of both processes). Runs the programs in a private tmux server.
#
#   bench/idle_cpu.sh BIN_DIR [PROBE_DIR]
#
# BIN_DIR holds zelplay (measured waiting for an answer); PROBE_DIR, when
# given, holds the test probe zel_probe_a (measured inside a 30 s
# waitSeconds, and during the game's siren, which it plays on 's'). The
# figures to reach: 0 wake-ups a second idle; during the siren with no
# sound device under 0.1 % together and at most one wake-up a tone.
set -euo pipefail

bin=$(cd "$1" && pwd)
probes=${2:+$(cd "$2" && pwd)}
seconds=${IDLE_SECONDS:-10}
# $work and tm: a private tmux server.
source "$(dirname "$0")/../tests/e2e/lib/tmux.sh"
runs=0

# Processor time of a process, all its threads, in nanoseconds.
cpu_ns() {
  local total=0 f
  for f in /proc/"$1"/task/*/schedstat; do
    total=$((total + $(cut -d' ' -f1 "$f")))
  done
  echo "$total"
}

# Context switches of a process, all its threads: each is a wake-up.
switches() {
  cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}

screen() { tm capture-pane -t idle -p; }

# measure LABEL COMMAND SCREEN_PATTERN [KEYS [TONES_A_SECOND]]
# With TONES_A_SECOND the wake-ups are also given per tone.
measure() {
  local label=$1 command=$2 pattern=$3 keys=${4:-} tones=${5:-0}
  tm kill-server >/dev/null 2>&1 || true
  runs=$((runs + 1))
  tmux_socket="$work/tmux-$runs.socket"  # a fresh server for each measurement
  tm new-session -d -s idle -x 100 -y 30 -c "$work" "env TERM=tmux-256color LANG=C.UTF-8 $command; sleep 60"
  wait_for "$pattern" || exit 1
  if [ -n "$keys" ]; then
    tm send-keys -t idle "$keys"
    sleep 0.5
  fi
  local shell host program
  shell=$(tm display -p -t idle '#{pane_pid}')
  host=$(pgrep -P "$shell" | head -1)
  program=$(pgrep -P "$host" | head -1)
  local h0 m0 p0 h1 m1 p1 hw0 pw0 hw1 pw1
  h0=$(cpu_ns "$host")
  m0=$(cut -d' ' -f1 "/proc/$host/task/$host/schedstat")
  p0=$(cpu_ns "$program")
  hw0=$(switches "$host")
  pw0=$(switches "$program")
  sleep "$seconds"
  h1=$(cpu_ns "$host")
  m1=$(cut -d' ' -f1 "/proc/$host/task/$host/schedstat")
  p1=$(cpu_ns "$program")
  hw1=$(switches "$host")
  pw1=$(switches "$program")
  # The host's main thread draws and reads keys; its other threads (if
  # any) are the audio output's.
  awk -v l="$label" -v h=$((h1 - h0)) -v m=$((m1 - m0)) -v p=$((p1 - p0)) -v s="$seconds" \
      -v hw=$((hw1 - hw0)) -v pw=$((pw1 - pw0)) -v t="$(ls /proc/$host/task | wc -l)+$(ls /proc/$program/task | wc -l)" \
      -v tones="$tones" 'BEGIN {
    printf "%s, over %d s, in %% of one core:\n", l, s
    printf "  host %.3f (main thread %.3f, audio threads %.3f), program %.3f, together %.3f\n",
           h / (s * 1e7), m / (s * 1e7), (h - m) / (s * 1e7), p / (s * 1e7), (h + p) / (s * 1e7)
    printf "  wake-ups a second: host %.1f, program %.1f (threads %s)\n", hw / s, pw / s, t
    if (tones > 0) printf "  wake-ups a tone (%.2f tones a second): host and program together %.2f\n", tones, (hw + pw) / (s * tones) }'
}

printf '2\r\n' >"$work/Zelplay.DAT"
measure "zelplay waiting for an answer" "$bin/zelplay" "E s c   =   Q U I T"
if [ -n "$probes" ]; then
  measure "probe inside waitSeconds 30" "$probes/zel_probe_a" "P R O B E   A" w
  # The siren: 232 tones of one clock tick (33 sound ticks) each.
  measure "probe during the game's siren" "$probes/zel_probe_a" "P R O B E   A" s "$(awk 'BEGIN { printf "%.4f", 1193182 / 2048 / 33 }')"
fi

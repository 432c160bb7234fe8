#!/usr/bin/env bash
# End-to-end test of the loudspeaker through a desktop's sound server: a
# private PulseAudio (its socket, cookie and state in the work folder, a
# null sink as its only output), the real game played in a terminal (tmux),
# its sound going through SDL into the server, the sink's monitor recorded
# with parec. sound_recording then measures each sound against what the
# game should sound: the correct answer's tone (before and after the first
# tune), the first miss's bell, the second miss's 90 Hz tone and the reset
# tune after it, the siren at the top of the ladder and the reset tune after
# it, and the menu's 3000 Hz tone on a write-protected folder, queued as the
# menu starts (where the audio device may not be open yet). Frequencies
# within 1 %, lengths within a sound tick, no gap or phase jump inside a
# tone, from the key to the sound's first sample within 40 ms.
#
#   sound_server_e2e.sh TOOL_DIR BIN_DIR
#
# SOUND_KEEP=FOLDER keeps the recording. SOUND_SERVER=pipewire runs the same against PipeWire with pipewire-pulse
# and WirePlumber (Debian 12's desktop sound server), where they start
# here. Exit status 77 (skipped) without the server, parec, tmux or the
# measuring tool.
set -uo pipefail

tools=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
# $work, tm, fail, wait_for and finish.
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/sound_server.sh"
# A first try that fails gives way to a second one: its failures stop
# nothing.
max_failures=100
needs parec
needs pactl
[ -x "$tools/sound_recording" ] || { echo "sound_recording was not built (no benchmarks): skipped"; exit 77; }
server=${SOUND_SERVER:-pulseaudio}

mkdir -m 700 "$work/runtime" "$work/home"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
unset PULSE_SERVER PIPEWIRE_REMOTE DBUS_SESSION_BUS_ADDRESS
# The recorders; start_sound_server ends the server (its process group).
pids=()
at_exit '[ ${#pids[@]} -eq 0 ] || kill "${pids[@]}"'
start_sound_server "$server"
echo "== $(pactl info | sed -n 's/^Server Name: //p'), a null sink, its monitor recorded"

# Records the sink's monitor into $work/rec.raw (and when each piece came,
# $work/timeline.txt) until the recorder is ended.
start_recording() {
  rm -f "$work/rec.raw" "$work/timeline.txt"
  parec -d zel.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=5 --raw 2>"$work/parec.log" \
    | "$tools/sound_recording" record "$work/rec.raw" "$work/timeline.txt" &
  pids+=($!)
  for ((i = 0; i < 100; i++)); do [ -s "$work/timeline.txt" ] && break; sleep 0.05; done
  [ -s "$work/timeline.txt" ] || { echo "FAIL: nothing recorded from the monitor"; cat "$work/parec.log"; return 1; }
}


now() { "$tools/sound_recording" now; }
# The key that causes a sound, and when it was pressed.
event() { echo "$1 $(now)" >>"$work/events.txt"; }

screen() { tm capture-pane -p | tr -d ' '; }
row_text() { screen | sed -n "$(($1 + 1))p"; }
cursor_row() { tm display -p '#{cursor_y}'; }
# The answer box beside the problem on the cursor's rung (the rest of the
# row may hold the side panel's text).
box() { row_text "$(cursor_row)" | sed -n -E 's/.*║[0-9]+║[-+]║[0-9]+║║([0-9]*)║.*/\1/p'; }

# Answers the problem on the cursor's rung, right or wrong; the Enter that
# judges it is the event KIND.
answer() {
  local how=$1 kind=$2 row i j answer typed digit
  # After a first miss the box still shows it, and what is typed is written
  # over it from the left: the second answer is typed without reading the
  # box back. A key typed while the game is busy may be refused (with a
  # beep, before this answer's Enter): each is typed again until the box
  # shows it.
  local again=
  [ -n "$(box)" ] && again=1
  for ((i = 0; i < 100; i++)); do
    row=$(cursor_row)
    [[ $(row_text "$row") =~ ║([0-9]+)║([-+])║([0-9]+)║║[0-9]*║ ]] && break
    sleep 0.05
  done
  if ! [[ $(row_text "$row") =~ ║([0-9]+)║([-+])║([0-9]+)║║[0-9]*║ ]]; then
    fail "no problem on the cursor's rung: $(row_text "$row")"
    return 1
  fi
  answer=$((10#${BASH_REMATCH[1]} ${BASH_REMATCH[2]} 10#${BASH_REMATCH[3]}))
  [ "$how" = right ] || answer=$(((answer + 1) % 100))
  typed=
  for digit in $(sed 's/./& /g' <<<"$answer"); do
    if [ -n "$again" ]; then
      tm send-keys "$digit"
      sleep 0.3
      continue
    fi
    for ((i = 0; i < 10; i++)); do
      tm send-keys "$digit"
      for ((j = 0; j < 25; j++)); do [ "$(box)" != "$typed" ] && break; sleep 0.02; done
      [ "$(box)" = "$typed$digit" ] && break
      [ "$(box)" = "$typed" ] || break
    done
    typed=$typed$digit
    [ "$(box)" = "$typed" ] || { fail "the answer box shows $(box), not $typed"; return 1; }
  done
  event "$kind"
  tm send-keys Enter
}

# One session, recorded and measured: status 1 when a sound is out of its
# limits.
session() {
  local try=$1 failed=$failures
  start_recording || return 1
  echo "== try $try: the game: right, a first miss, a second, ten right to the top"
  rm -rf "$work/play" "$work/ro" "$work/status" "$work/events.txt"
  mkdir "$work/play"
  tm kill-server 2>/dev/null && sleep 0.5
  tm new-session -d -x 80 -y 30 -c "$work/play" \
    "env TERM=tmux-256color LANG=C.UTF-8 SDL_AUDIODRIVER=pulseaudio '$bin/zelpick' 2>'$work/err.txt'; echo \$? >'$work/status'; sleep 60"
  wait_for -F "4..quit" "the menu"
  tm send-keys 1
  wait_for -F "Esc=QUIT" "the game"
  # The audio device opens after the first picture, in the host's own time.
  sleep 1
  answer right correct9 && sleep 0.6
  answer wrong bell && sleep 0.6
  answer wrong miss && sleep 3.5
  for ((n = 1; n <= 10; n++)); do
    if [ "$n" -lt 10 ]; then answer right correct10 && sleep 0.4; else answer right siren; fi
  done
  sleep 16.5
  tm send-keys Escape
  for ((i = 0; i < 100; i++)); do [ -s "$work/status" ] && break; sleep 0.05; done
  [ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "the game ended with $(cat "$work/status" 2>/dev/null)"

  if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    echo "== the menu in a write-protected folder: its tone queued at once"
    mkdir "$work/ro"
    rm -f "$work/status"
    event menu
    tm new-window -c "$work" "env TERM=tmux-256color LANG=C.UTF-8 SDL_AUDIODRIVER=pulseaudio unshare -m sh -c \
      'mount --bind ro ro && mount -o remount,bind,ro ro && cd ro && exec \"\$0\"' '$bin/zelpick' 2>>'$work/err.txt'; \
      echo \$? >'$work/status'; sleep 60"
    wait_for -F "DiskWriteProtect" "the menu's message"
    sleep 1
    tm send-keys Escape
    for ((i = 0; i < 100; i++)); do [ -s "$work/status" ] && break; sleep 0.05; done
  fi
  sleep 0.3

  kill "${pids[-1]}" 2>/dev/null
  wait "${pids[-1]}" 2>/dev/null
  unset 'pids[-1]'
  # SOUND_KEEP=FOLDER keeps the recording (s16le, mono, 48000 Hz), its
  # timeline and the keys' times there.
  [ -z "${SOUND_KEEP:-}" ] || cp "$work/rec.raw" "$work/timeline.txt" "$work/events.txt" "$SOUND_KEEP/"
  # From the key to the sound within 40 ms. Through PipeWire the figure
  # reads up to a graph period (1024 samples, 21 ms) late: its monitor hands
  # the recording each period only once the whole period has been played, as
  # no loudspeaker waits; the limit there is 40 ms and that period.
  limit=40
  [ "$server" = pipewire ] && limit=61
  KEY_TO_SOUND_LIMIT_MS=$limit "$tools/sound_recording" measure "$work/rec.raw" "$work/timeline.txt" "$work/events.txt" \
    && [ "$failures" = "$failed" ]
}

# A loaded machine can hold the audio callback back past its 10.7 ms buffer
# (the server then plays a gap: a lost buffer), or a key in tmux: one more
# try before the sounds count as wrong. Whatever the first try measured is
# shown.
first=$failures
if ! session 1; then
  echo "-- once more"
  failures=$first
  session 2 || fail "the sounds measured"
fi
finish

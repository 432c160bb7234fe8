#!/usr/bin/env bash
# End-to-end test of the console host's look for an audio device, in a
# private tmux server:
#  - with no sound device and no sound server, a session (the probe playing
#    the game's siren) never has a third process, the host never a second
#    thread, and the host never maps SDL, ALSA or PulseAudio;
#  - with a private PulseAudio server (a null sink, its own runtime folder
#    and home) the siren is heard: what the sink's monitor records is not
#    silence;
#  - with a sound server that misbehaves (PULSE_SERVER naming a socket that
#    accepts and never answers, never accepts, sends garbage, closes at
#    once) the session starts, and Esc ends it at once, the look's process
#    with it, whatever the look was doing; in a window (a private Xvfb)
#    too, for a server that accepts and never answers.
#
#   audio_look_e2e.sh PROBE_DIR
#
# Exit status 77 (skipped) without tmux, or where this machine has a sound
# device or server the test cannot hide (the second part also needs
# pulseaudio and parec).
set -uo pipefail

probes=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/tmux.sh"
screen() { tm capture-pane -t e2e -p 2>/dev/null; }

for place in /dev/snd/pcmC*D*p /dev/dsp /dev/sound/dsp /run/pulse/native /tmp/sndio /etc/asound.conf /dev/shm/jack*; do
  [ -e "$place" ] && { echo "$place is there, a look would be made: skipped"; exit 77; }
done

# Starts the probe in the tmux window with only the environment given
# (the window's command replaced, so the server stays).
started=0
start_probe() {
  local command="env -i PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS}"
  command+=" $* $probes/zel_probe_a 2>$work/err.txt; sleep 600"
  if [ "$started" -eq 0 ]; then
    tm new-session -d -s e2e -x 100 -y 30 -c "$work" "$command"
    started=1
  else
    tm respawn-pane -k -t e2e "$command"
  fi
  wait_for "P R O B E   A" "the probe's first screen"
  host=$(pgrep -x -P "$(tm display -p -t e2e '#{pane_pid}')" zelconsole)
  [ -n "$host" ] || fail "no console host below the window's shell"
}

echo "== no sound device, no sound server"
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
start_probe HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
tm send-keys -t e2e s  # the siren
most_children=0 most_threads=0
for ((i = 0; i < 150; i++)); do  # 1.5 s and more, from the first picture on
  children=$(pgrep -c -P "$host")
  threads=$(ls "/proc/$host/task" 2>/dev/null | wc -l)
  [ "$children" -gt "$most_children" ] && most_children=$children
  [ "$threads" -gt "$most_threads" ] && most_threads=$threads
  sleep 0.01
done
[ "$most_children" -eq 1 ] || fail "the host had $most_children processes below it (only the program)"
[ "$most_threads" -eq 1 ] || fail "the host had $most_threads threads (only its own)"
grep -qE 'libSDL2|libasound|libpulse' "/proc/$host/maps" && fail "the host has SDL, ALSA or PulseAudio loaded"
tm send-keys -t e2e q

echo "== a private PulseAudio server"
if command -v pulseaudio >/dev/null && command -v parec >/dev/null; then
  pulse_run="$work/pulse-run" pulse_home="$work/pulse-home"
  mkdir -p "$pulse_run" "$pulse_home"
  chmod 700 "$pulse_run"
  XDG_RUNTIME_DIR=$pulse_run HOME=$pulse_home pulseaudio --daemonize=no -n \
    --load=module-native-protocol-unix --load=module-null-sink --exit-idle-time=-1 \
    --log-target=stderr 2>"$work/pulse.log" &
  pulse=$!
  at_exit "kill $pulse"
  for ((i = 0; i < 100; i++)); do
    [ -S "$pulse_run/pulse/native" ] && break
    sleep 0.05
  done
  [ -S "$pulse_run/pulse/native" ] || fail "the PulseAudio server did not start"
  XDG_RUNTIME_DIR=$pulse_run HOME=$pulse_home parec -d null.monitor --raw --format=s16le --rate=48000 \
    --channels=1 >"$work/heard.raw" 2>/dev/null &
  recorder=$!
  at_exit "kill $recorder"
  start_probe HOME="$pulse_home" XDG_RUNTIME_DIR="$pulse_run"
  SECONDS_AT_START=$SECONDS
  # The device opens after the first picture: the host then has
  # PulseAudio's client loaded (up to 60 s by the clock on a machine busy
  # with builds, where a sanitizer build's look and load take long).
  until grep -q libpulse "/proc/$host/maps" 2>/dev/null || [ $SECONDS -ge $((SECONDS_AT_START + 60)) ]; do
    sleep 0.05
  done
  grep -q libpulse "/proc/$host/maps" 2>/dev/null || fail "the host opened no device on the server"
  tm send-keys -t e2e s
  # The loudest sample recorded: the siren at a quarter of full scale.
  loudest=0
  for ((i = 0; i < 100 && loudest <= 1000; i++)); do
    sleep 0.1
    loudest=$(od -An -v -td2 -w2 "$work/heard.raw" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }')
  done
  kill "$recorder"
  [ "$loudest" -gt 1000 ] || fail "nothing heard on the server (loudest sample $loudest)"
  tm send-keys -t e2e q
else
  echo "pulseaudio or parec is not installed: this part skipped"
fi

echo "== a sound server that misbehaves: Esc ends the session at once"
for mode in silent backlog garbage close; do
  socket=$work/hostile-$mode
  rm -f "$work/hostile.out"
  python3 "$(dirname "$0")/lib/hostile_server.py" "$mode" "$socket" >"$work/hostile.out" &
  hostile=$!
  at_exit "kill $hostile"
  for ((i = 0; i < 100; i++)); do grep -qs ready "$work/hostile.out" && break; sleep 0.05; done
  start_probe HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PULSE_SERVER="unix:$socket"
  # The look starts after the first picture: give it a moment to meet the
  # server (one that answers nothing holds it up to its time limit).
  sleep 1
  look=$(pgrep -x -P "$host" zelconsole)
  [ "$mode" = silent ] && [ -z "$look" ] && fail "$mode: no look under way after a second"
  t0=$(date +%s%N)
  tm send-keys -t e2e Escape
  for ((i = 0; i < 1000; i++)); do kill -0 "$host" 2>/dev/null || break; sleep 0.01; done
  took=$((($(date +%s%N) - t0) / 1000000))
  echo "   $mode: the session ended ${took} ms after Esc"
  kill -0 "$host" 2>/dev/null && fail "$mode: the session did not end within 10 s of Esc"
  # Generous against a loaded machine: a look waited on ends the session
  # tens of seconds late, not a few.
  [ "$took" -le 3000 ] || fail "$mode: the session took $took ms to end after Esc"
  [ -n "$look" ] && kill -0 "$look" 2>/dev/null && fail "$mode: the look's process outlived the session"
  kill "$hostile"
done

echo "== a sound server that never answers, in a window: Esc ends the session at once"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && ls /usr/share/consolefonts/*-VGA16.psf.gz >/dev/null 2>&1; then
  source "$(dirname "$0")/lib/xvfb.sh"
  start_xvfb 1024x768x24
  socket=$work/hostile-window
  rm -f "$work/hostile.out"
  python3 "$(dirname "$0")/lib/hostile_server.py" silent "$socket" >"$work/hostile.out" &
  hostile=$!
  at_exit "kill $hostile"
  for ((i = 0; i < 100; i++)); do grep -qs ready "$work/hostile.out" && break; sleep 0.05; done
  (cd "$work" && exec env HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PULSE_SERVER="unix:$socket" \
    setsid "$probes/zel_probe_a" </dev/null >/dev/null 2>/dev/null) &
  host=$!
  window=
  for ((i = 0; i < 300; i++)); do
    window=$(xdotool search --onlyvisible --pid "$host" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  if [ -n "$window" ]; then
    sleep 1
    look=$(pgrep -x -P "$host" zelconsole)
    [ -n "$look" ] || fail "in a window: no look under way after a second"
    xdotool windowfocus --sync "$window" 2>/dev/null
    t0=$(date +%s%N)
    xdotool key Escape
    for ((i = 0; i < 1000; i++)); do kill -0 "$host" 2>/dev/null || break; sleep 0.01; done
    took=$((($(date +%s%N) - t0) / 1000000))
    echo "   in a window: the session ended ${took} ms after Esc"
    if kill -0 "$host" 2>/dev/null; then
      fail "in a window: the session did not end within 10 s of Esc"
      kill -KILL "$host"
    fi
    [ "$took" -le 3000 ] || fail "in a window: the session took $took ms to end after Esc"
    [ -n "$look" ] && kill -0 "$look" 2>/dev/null && fail "in a window: the look's process outlived the session"
  else
    fail "in a window: no window"
    kill -KILL "$host"
  fi
  wait "$host" 2>/dev/null
else
  echo "Xvfb, xdotool or the console fonts are missing: this part skipped"
fi

[ "$failures" -eq 0 ] || exit 1
echo "all passed"

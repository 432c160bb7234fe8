#!/usr/bin/env bash
# End-to-end test of sound that comes and goes with the desktop: the real
# game in a terminal (tmux), started while no sound server runs; then a
# private sound server (PulseAudio, or PipeWire with pipewire-pulse and
# WirePlumber) started, killed with SIGKILL in mid-game, and started again.
#  - before the server: a miss's bell is the terminal's;
#  - the server started after the game: the next sound due finds it, and
#    the sounds after it are heard on the sink's monitor;
#  - the server killed: the game goes on (answers judged, no wait held
#    up) and the bell is the terminal's again;
#  - the server back: found again and heard;
#  - the server standing still (SIGSTOP): the same as killed; going on
#    (SIGCONT): found again and heard.
#
#   sound_comes_and_goes_e2e.sh BIN_DIR
#
# SOUND_SERVER=pulseaudio (the default) or pipewire; SOUND_SDL_DRIVER the
# audio driver SDL is told to use (pulseaudio, the default: PipeWire's
# pipewire-pulse serves it; pipewire: SDL's own, which says nothing when
# its server goes; empty: none named, so that the host finds the server by
# its socket alone, as on a desktop). Exit status 77 (skipped) without the server, parec,
# pactl or tmux.
set -uo pipefail

bin=$(cd "$1" && pwd)
# $work, tm, fail, wait_for and finish.
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/sound_server.sh"
source "$(dirname "$0")/lib/stacks.sh"
needs parec
needs pactl
server=${SOUND_SERVER:-pulseaudio}

mkdir -m 700 "$work/runtime" "$work/home"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
unset PULSE_SERVER PIPEWIRE_REMOTE DBUS_SESSION_BUS_ADDRESS

screen() { tm capture-pane -p | tr -d ' '; }
row_text() { screen | sed -n "$(($1 + 1))p"; }
cursor_row() { tm display -p '#{cursor_y}'; }
# The answer box beside the problem on the cursor's rung.
box() { row_text "$(cursor_row)" | sed -n -E 's/.*║[0-9]+║[-+]║[0-9]+║║([0-9]*)║.*/\1/p'; }

# The terminal's bells, counted by a hook of the tmux server.
bells() { cat "$work/bells" 2>/dev/null | wc -l; }

# Answers the problem on the cursor's rung, right or wrong, typed digit by
# digit (each typed again until the box shows it: a key typed while the
# game is busy is refused), then Enter. After a first miss the box still
# shows it and what is typed goes over it from the left: typed unchecked.
answer() {
  local how=$1 row i j answer typed= digit
  for ((i = 0; i < 100; i++)); do
    row=$(cursor_row)
    [[ $(row_text "$row") =~ ║([0-9]+)║([-+])║([0-9]+)║║[0-9]*║ ]] && break
    sleep 0.05
  done
  if ! [[ $(row_text "$row") =~ ║([0-9]+)║([-+])║([0-9]+)║║([0-9]*)║ ]]; then
    fail "no problem on the cursor's rung: $(row_text "$row")"
    return 1
  fi
  answer=$((10#${BASH_REMATCH[1]} ${BASH_REMATCH[2]} 10#${BASH_REMATCH[3]}))
  [ "$how" = right ] || answer=$(((answer + 1) % 100))
  if [ -n "${BASH_REMATCH[4]}" ]; then
    for digit in $(sed 's/./& /g' <<<"$answer"); do tm send-keys "$digit"; sleep 0.3; done
    tm send-keys Enter
    return
  fi
  for digit in $(sed 's/./& /g' <<<"$answer"); do
    for ((i = 0; i < 10; i++)); do
      tm send-keys "$digit"
      for ((j = 0; j < 25; j++)); do [ "$(box)" != "$typed" ] && break; sleep 0.02; done
      [ "$(box)" = "$typed$digit" ] && break
    done
    typed=$typed$digit
  done
  [ "$(box)" = "$typed" ] || { fail "the answer box shows $(box), not $typed"; return 1; }
  tm send-keys Enter
}

# The game's top rung is kept clear of: a right answer there would play
# the siren (13 s, no answer taken meanwhile), as many sounds due and looks
# made again climb the ladder. On the top rung the ladder is cleared by two
# misses, and the game starts again from the bottom rung (bottom, the
# cursor's row at the game's start, 18 rows below the top).
off_the_top() {
  local i
  [ "$(cursor_row)" -le $((bottom - 18)) ] || return 0
  answer wrong || return 1
  sleep 0.5
  answer wrong || return 1
  for ((i = 0; i < 200; i++)); do
    [ "$(cursor_row)" = "$bottom" ] && [[ $(row_text "$bottom") =~ ║[0-9]+║[-+]║[0-9]+║║║ ]] && return 0
    sleep 0.05
  done
  fail "the ladder was not cleared after two misses"
}

# A right answer followed by the next problem (the game went on): the
# cursor on a rung with an empty box, with another problem than before.
answer_right() {
  local before i
  off_the_top || return 1
  before=$(cursor_row):$(row_text "$(cursor_row)")
  answer right || return 1
  for ((i = 0; i < 100; i++)); do
    [ "$(cursor_row):$(row_text "$(cursor_row)")" != "$before" ] && [ -z "$(box)" ] && return 0
    sleep 0.05
  done
  fail "$1: the right answer did not stand, the game did not go on"
}

# The loudest sample recorded since the byte offset given.
loudest_since() {
  tail -c +$(($1 + 1)) "$work/heard.raw" | od -An -v -td2 -w2 \
    | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'
}
mark() { local size; size=$(stat -c %s "$work/heard.raw"); echo $((size / 2 * 2)); }

# The host's stream on the server: a sink input whose client is the host's
# process. (A stream of SDL's own PipeWire driver carries no process id of
# its own: its client does.)
host_stream_there() {
  local client
  for client in $(pactl list sink-inputs 2>/dev/null | sed -n 's/^[[:space:]]*Client: *//p'); do
    pactl list clients 2>/dev/null | awk -v id="Client #$client" '/^Client #/ { on = ($0 == id) } on' \
      | grep -q "application.process.id = \"$host\"" && return 0
  done
  return 1
}

# Where the sound can be heard: the server runs, the host is found out by
# a sound due (a right answer, silent or not), then the next right answer
# is heard on the sink's monitor.
expect_heard() {
  local what=$1 at i try loud=0
  # The look (a process of its own, whose stream comes and goes) and the
  # device's opening, in the host's own time: the host's stream on the
  # server. The host looks into a sound due once in two seconds at the
  # most, and a look that a busy machine or a server still starting let
  # run into its time limit is made again: a later sound due, up to five.
  for ((try = 0; try < 5; try++)); do
    answer_right "$what, a sound due" || return
    for ((i = 0; i < 120; i++)); do
      host_stream_there && break 2
      sleep 0.05
    done
  done
  if ((try < 5)); then
    echo "   the host's stream there after $((try + 1)) sound(s) due"
  else
    echo "   the host's stream not seen after 5 sounds due"
  fi
  # The sink runs with the host's stream: its monitor records.
  for ((i = 0; i < 100; i++)); do [ -s "$work/heard.raw" ] && break; sleep 0.05; done
  sleep 0.3
  at=$(mark)
  answer_right "$what"
  for ((i = 0; i < 30 && loud <= 1000; i++)); do
    sleep 0.1
    loud=$(loudest_since "$at")
  done
  [ "$loud" -gt 1000 ] || fail "$what: the right answer was not heard (loudest sample $loud)"
}

# A first miss with no device: the terminal's bell rings, then the second
# answer, right, goes on as usual.
expect_terminal_bell() {
  local what=$1 before i
  off_the_top || return
  before=$(bells)
  answer wrong || return
  for ((i = 0; i < 60; i++)); do [ "$(bells)" -gt "$before" ] && break; sleep 0.05; done
  [ "$(bells)" -gt "$before" ] || fail "$what: the miss rang no bell on the terminal"
  sleep 0.5
  answer_right "$what, the answer after the miss"
}

echo "== $server: the game started before the server"
tm new-session -d -x 80 -y 30 -c "$work" \
  "env TERM=tmux-256color LANG=C.UTF-8 SDL_AUDIODRIVER=${SOUND_SDL_DRIVER-pulseaudio} '$bin/zelpick' 2>'$work/err.txt'; echo \$? >'$work/status'; sleep 60"
tm set -g monitor-bell on
tm set -g bell-action any
tm set-hook -g alert-bell "run-shell 'echo bell >>$work/bells'"
wait_for -F "4..quit" "the menu"
tm send-keys 1
wait_for -F "Esc=QUIT" "the game"
for ((i = 0; i < 100; i++)); do
  bottom=$(cursor_row)
  [[ $(row_text "$bottom") =~ ║[0-9]+║[-+]║[0-9]+║║║ ]] && break
  sleep 0.05
done
host=$(pgrep -x -P "$(tm display -p '#{pane_pid}')" zelconsole)
# A game that seems to stand still: where the host, the program and a look
# of the host's stand.
on_first_failure() {
  echo "---- where the host and its children stand ----"
  show_stacks "$host" $(pgrep -P "$host")
}
sleep 1
expect_terminal_bell "no server yet"

echo "== the server started after the game"
start_sound_server "$server"
record_sink "$work/heard.raw"
expect_heard "a server started after the game"
grep -q libpulse "/proc/$host/maps" || fail "the host has no sound server's client loaded"

echo "== the server killed in mid-game"
# A device that has played for 2 s at least: one just opened may wait a
# while for its server's first request, and its silence is not yet taken
# for its going at a bell.
sleep 2
kill_sound_server
kill "$recorder" 2>/dev/null
sleep 0.5
expect_terminal_bell "the server gone"
answer_right "the server gone, once more"

echo "== the server back"
start_sound_server "$server"
record_sink "$work/heard.raw"
expect_heard "the server back"

echo "== the server standing still (SIGSTOP), then going on"
sleep 2
stop_sound_server
sleep 0.5
expect_terminal_bell "the server standing still"
# The device is left at once, though its closing may wait on the server:
# the next miss's bell is the terminal's as well.
expect_terminal_bell "the server standing still, a miss again"
continue_sound_server
# A look made while it stood still waits out its time limit first.
expect_heard "the server going on"

tm send-keys Escape
for ((i = 0; i < 100; i++)); do [ -s "$work/status" ] && break; sleep 0.05; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "the game ended with $(cat "$work/status" 2>/dev/null)"
finish "sound came and went with $server"

#!/usr/bin/env bash
# End-to-end test of the real console on a terminal: runs the probe
# programs (and the real ones) in a private tmux server and reads the
# screen back with capture-pane. Every step waits for what it expects, with
# a timeout; nothing relies on a fixed sleep.
#
#   terminal_e2e.sh PROBE_DIR BIN_DIR
#
# Exit status 77 (skipped) when tmux is not installed.
set -uo pipefail

probes=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
# $work, tm, fail, wait_for and finish.
source "$(dirname "$0")/lib/tmux.sh"

screen() { tm capture-pane -t e2e -p "$@"; }

# Double-width text: "PROBE A" stands on the screen as "P R O B E   A".
wide() { sed -e 's/./& /g' -e 's/ $//' <<<"$1"; }

# The terminal's screen modes as tmux keeps them: the alternate screen, the
# cursor shown, keypad and cursor-key modes, insert and origin modes, mouse.
pane_modes() {
  tm display -p -t e2e '#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag} #{insert_flag} #{origin_flag} #{mouse_any_flag}'
}

# Starts a shell in a fresh window of the given size; the shell records the
# terminal settings before and after each command.
start_shell() {
  local cols=${1:-100} rows=${2:-30}
  tm_fresh_session -d -s e2e -x "$cols" -y "$rows" "env -i PATH=$PATH HOME=$work HISTFILE=/dev/null TERM=tmux-256color LANG=C.UTF-8 ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} bash --norc --noprofile"
  tm set-option -g default-terminal tmux-256color >/dev/null
  tm send-keys -t e2e "cd $work; PS1='$ '; ulimit -c 0" Enter
  wait_for '^\$ ?$' "the shell prompt" || true
  shell_modes=$(pane_modes)
}

# Runs a command in the window's shell; its standard error goes to err.txt.
run() {
  rm -f "$work/err.txt" "$work/before" "$work/after"
  # The last command's EXIT line goes first, so that it is never taken
  # for this one's.
  tm send-keys -t e2e "clear" Enter
  local i
  for ((i = 0; i < 100; i++)); do screen | grep -q "^EXIT=" || break; sleep 0.05; done
  tm send-keys -t e2e "stty -g > before; $1 2> err.txt; echo EXIT=\$?; stty -g > after" Enter
}

# The command has ended with the status, and the terminal is as it was:
# its settings (stty), its screen modes, and the colours (the shell's line
# after the program is written in the terminal's own colours).
expect_end() {
  local status=$1 what=$2
  wait_for "^EXIT=[0-9]+" "$what: the end of the program" || return 1
  screen | grep -q "^EXIT=$status\$" || fail "$what: exit status $(screen | grep -o 'EXIT=[0-9]*'), expected $status"
  local i
  for ((i = 0; i < 100; i++)); do [ -s "$work/after" ] && break; sleep 0.05; done
  cmp -s "$work/before" "$work/after" || fail "$what: the terminal settings were not restored"
  [ "$(pane_modes)" = "$shell_modes" ] || fail "$what: screen modes $(pane_modes), the shell's $shell_modes"
  # (On a terminal without an alternate screen the program's last picture
  # stays above, and the line starts with the terminal's own colours back.)
  screen -e | sed -E $'s/^(\e\\[(0|39|49)m)+//' | grep -q "^EXIT=$status\$" || fail "$what: the colours were not reset"
}

# The pid of the program (shown by the probe on its screen).
probe_pid() { screen | grep -oE 'P I D( +[0-9])+' | sed -e 's/P I D//' -e 's/ //g'; }

key_shown() { wait_for "$(wide "KEY $1") *\$" "key text $1 after $2"; }

# ---------------------------------------------------------------------------
echo "== colours, glyphs and keys"
start_shell 100 30
run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')" "the probe's first screen"
colours=$(screen -e)
# The shell's terminal has 256 colours: the palette's own, as the fixed
# colours nearest to it (yellow 227 on blue 19, bright white 231 on red 124).
grep -q $'\e\[38;5;227m\e\[48;5;19mP R O B E   A' <<<"$colours" || fail "yellow on blue text"
grep -q $'\e\[5m\e\[38;5;231m\e\[48;5;124mB L I N K' <<<"$colours" || fail "blinking bright white on red"
screen | grep -q '╔═════╗ ──██' || fail "line glyphs drawn two columns wide"
while read -r tmux_key expected; do
  tm send-keys -t e2e "$tmux_key"
  key_shown "$expected" "$tmux_key"
done <<'KEYS'
F1 0 59
F10 0 68
F12 0 134
S-F2 0 85
C-F3 0 96
Up 0 72
Down 0 80
Left 0 75
Right 0 77
Home 0 71
End 0 79
PPage 0 73
NPage 0 81
IC 0 82
DC 0 83
C-Left 0 115
M-x 0 45
a 97
Z 90
7 55
Enter 13
BSpace 8
Space 32
é 130
KEYS
tm set-option -g bell-action any >/dev/null
tm set-hook -g alert-bell "run-shell 'touch $work/bell'"
tm send-keys -t e2e b
for ((i = 0; i < 200; i++)); do [ -e "$work/bell" ] && break; sleep 0.05; done
[ -e "$work/bell" ] || fail "the bell rings the terminal's bell"
tm send-keys -t e2e k
wait_for "0 1 2 3 4 5 6 7 8 9" "the line-full text"
[ "$(tm display -p -t e2e '#{cursor_flag} #{cursor_x} #{cursor_y}')" = "1 88 11" ] \
  || fail "cursor shown on column 40 in the line-full state: $(tm display -p -t e2e '#{cursor_flag} #{cursor_x} #{cursor_y}')"
tm send-keys -t e2e Escape
expect_end 0 "Esc"

echo "== a lone Esc in a wait, and the switch to the partner program"
run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
tm send-keys -t e2e x
wait_for "$(wide 'B SAW P')" "the partner program, finding the Please Wait! screen"
screen | grep -q "$(wide 'Please Wait!')" || fail "Please Wait! stays in view through the switch"
tm send-keys -t e2e Escape
expect_end 0 "Esc in the partner program"

echo "== a missing partner program: the fatal-error stop, then the message"
run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
tm send-keys -t e2e m
wait_for "$(wide 'File not found')" "the fatal-error message"
wait_for "$(wide 'Hit any key to return to system')"
tm send-keys -t e2e q
expect_end 1 "the fatal-error stop"
grep -q '^zel_probe_a: File not found$' "$work/err.txt" || fail "the fault's message on standard error"

echo "== a damaged console memory: found by the program, and by the host"
for key in D d; do
  run "$probes/zel_probe_a"
  wait_for "$(wide 'PROBE A')"
  tm send-keys -t e2e "$key"
  expect_end 1 "a number out of range in the memory ($key)"
  grep -q "^zel_probe_a: the console's memory is damaged\$" "$work/err.txt" \
    || fail "the damaged memory on standard error ($key): $(cat "$work/err.txt")"
  screen | grep -q "$(wide 'NEVER')" && fail "drawn on a damaged memory ($key)"
done

echo "== a crash"
run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
tm send-keys -t e2e c
expect_end 134 "a crash"
grep -q "signal 6" "$work/err.txt" || fail "the crash reported on standard error"

echo "== the program killed outright"
run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
kill -KILL "$(probe_pid)"
expect_end 137 "kill -9 of the program"

echo "== SIGTERM and SIGHUP to the host, Ctrl+C"
run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
pid=$(probe_pid)
host=$(awk '{print $4}' "/proc/$pid/stat")
[ "$(cat "/proc/$host/comm")" = zelconsole ] || fail "the program's parent is not the console host"
grep -qE 'libSDL|libncurses|libtinfo|libX11|libwayland|libasound|libpulse' "/proc/$pid/maps" \
  && fail "the program has the terminal, window or audio libraries loaded"
kill -TERM "$host"
expect_end 143 "SIGTERM to the host"
[ -e "/proc/$pid" ] && fail "the program outlived its host"

run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
pid=$(probe_pid)
host=$(awk '{print $4}' "/proc/$pid/stat")
kill -HUP "$host"
expect_end 0 "SIGHUP to the host (input ended: the program ends as Esc ends it)"

run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
tm send-keys -t e2e w
wait_for "$(wide 'WAITING')"
tm send-keys -t e2e C-c
expect_end 130 "Ctrl+C inside a wait"

run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
tm send-keys -t e2e h
sleep 0.2  # the probe stops listening; nothing to wait for on screen
pid=$(probe_pid)
host=$(awk '{print $4}' "/proc/$pid/stat")
kill -HUP "$host"
expect_end 137 "a program that does not end after input ended is killed"

echo "== every other signal that would end the host"
# From outside, each ends the session as SIGTERM does; a fault of the host
# itself (sent here by kill, handled the same way) ends it by the signal,
# after the terminal is given back.
for sig in USR1 USR2 ALRM PIPE XCPU XFSZ VTALRM PROF INT QUIT PWR RTMIN SEGV BUS FPE ILL ABRT TRAP SYS; do
  run "$probes/zel_probe_a"
  wait_for "$(wide 'PROBE A')" || continue
  pid=$(probe_pid)
  host=$(awk '{print $4}' "/proc/$pid/stat")
  kill -s "$sig" "$host"
  expect_end "$((128 + $(kill -l "$sig")))" "SIG$sig to the host"
  for ((i = 0; i < 100; i++)); do [ -e "/proc/$pid" ] || break; sleep 0.05; done
  [ -e "/proc/$pid" ] && fail "the program outlived its host after SIG$sig"
done

echo "== stopped and continued"
# In the test's shell, which has job control: stopped as Ctrl+Z stops a
# program (SIGTSTP), as reading or setting the terminal from the background
# stops one (SIGTTIN, SIGTTOU), by SIGSTOP, or with its whole job. The host
# gives the terminal back (but under SIGSTOP, which no program sees coming)
# and the shell takes it and sets its own modes. Continued in the
# background (bg) it stops again at once, the terminal left to the shell.
# After fg the first key, a cursor key, arrives as it should.
for sig in TSTP TTIN TTOU STOP job bg; do
  rm -f "$work/err.txt" "$work/before" "$work/after"
  tm send-keys -t e2e "clear; stty -g > before" Enter
  tm send-keys -t e2e "$probes/zel_probe_a 2> err.txt" Enter
  wait_for "$(wide 'PROBE A')" || continue
  pid=$(probe_pid)
  host=$(awk '{print $4}' "/proc/$pid/stat")
  case $sig in
    job) kill -s TSTP -- "-$host" ;;
    bg) kill -s TSTP "$host" ;;
    *) kill -s "$sig" "$host" ;;
  esac
  wait_for "Stopped" "the shell's notice of the stopped program ($sig)"
  if [ "$sig" != STOP ]; then
    [ "$(pane_modes)" = "$shell_modes" ] || fail "$sig: the terminal not given back while stopped: $(pane_modes)"
  fi
  if [ "$sig" = bg ]; then
    tm send-keys -t e2e "clear; bg" Enter
    # Running for a moment, then stopped again: the shell's list of jobs
    # says so.
    for ((i = 0; i < 100; i++)); do
      tm send-keys -t e2e "clear; jobs" Enter
      sleep 0.1
      screen | grep -q "^\[1\]+ *Stopped" && break
    done
    wait_for "^\[1\]\+ *Stopped" "stopped again, continued in the background"
    [ "$(pane_modes)" = "$shell_modes" ] || fail "bg: the terminal taken from the background: $(pane_modes)"
  fi
  tm send-keys -t e2e "fg" Enter
  wait_for "$(wide 'PROBE A')" "the picture back after fg ($sig)"
  tm send-keys -t e2e Up
  key_shown "0 72" "a cursor key first after $sig and fg"
  tm send-keys -t e2e Escape
  wait_for '^\$ ?$' "the shell after Esc"
  tm send-keys -t e2e "echo EXIT=\$?; stty -g > after" Enter
  expect_end 0 "Esc after $sig and fg"
done

echo "== the program stopped on its own: the host continues it"
# Nothing but the host would ever continue the program: a key after each
# stop shows it going on.
run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
pid=$(probe_pid)
key=1
for sig in TSTP TTIN TTOU STOP; do
  kill -s "$sig" "$pid"
  tm send-keys -t e2e "$key"
  key_shown "$((48 + key))" "a key after SIG$sig to the program"
  key=$((key + 1))
done
tm send-keys -t e2e Escape
expect_end 0 "Esc after the program was stopped"

echo "== the picture under each terminal type, too small, then large enough again"
# tmux gives the pane TERM=screen; named on the program's command line,
# the types that erase in the background colour (bce) and have 8 or 16
# colours draw the same picture, in their colours.
# kitty and alacritty show the blink attribute as steady text: the host
# blinks for them as for PuTTY.
# The word blinked by the host: shown and blanked by turns at the console's
# rate, never with the attribute.
host_blinks() {
  local shown=0 blanked=0 i
  for ((i = 0; i < 200 && (shown == 0 || blanked == 0); i++)); do
    if screen | grep -q "B L I N K"; then shown=1; else blanked=1; fi
    sleep 0.05
  done
  [ "$shown$blanked" = 11 ] || fail "the word blinked by the host ($type): shown $shown, blanked $blanked"
  screen -e | grep -q $'\e\\[5m' && fail "the blink attribute sent to $type"
}
for type in screen xterm-256color linux putty xterm-kitty alacritty; do
  start_shell 100 30
  run "TERM=$type $probes/zel_probe_a"
  wait_for "$(wide 'PROBE A')" "the probe's first screen ($type)"
  colours=$(screen -e)
  if [ "$type" = xterm-256color ]; then
    # 256 colours: the fixed ones nearest to the palette's.
    grep -q $'\e\[38;5;227m\e\[48;5;19mP R O B E   A' <<<"$colours" || fail "yellow on blue text ($type)"
    grep -q $'\e\[5m\e\[38;5;231m\e\[48;5;124mB L I N K' <<<"$colours" || fail "blinking bright white on red ($type)"
  elif [ "$type" = xterm-kitty ] || [ "$type" = alacritty ]; then
    grep -q $'\e\[38;5;227m\e\[48;5;19mP R O B E   A' <<<"$colours" || fail "yellow on blue text ($type)"
    host_blinks
  else
    # 8 colours: the bright ones in bold.
    grep -q $'\e\[1m\e\[33m\e\[44mP R O B E   A' <<<"$colours" || fail "yellow on blue text ($type)"
    if [ "$type" = screen ]; then
      grep -qE $'\e\\[1;5m(\e\\[37m)?\e\\[41mB L I N K' <<<"$colours" || fail "blinking bright white on red ($type)"
    else
      # PuTTY and the Linux console show the blink attribute as a bright
      # background: the host blinks the word itself, shown and blanked by
      # turns at the console's rate, never with the attribute.
      host_blinks
    fi
  fi
  screen | grep -q '╔═════╗ ──██' || fail "line glyphs drawn two columns wide ($type)"
  # The same picture as under screen, but for the program's number and the
  # blinking word.
  # (A loaded machine may show the probe's screen before its last line.)
  # (The word blinked by the host may be blanked: a row of blanks alone,
  # which the capture leaves empty.)
  masked_probe() { screen | sed -E -e 's/[0-9]( [0-9])*/#/g' -e 's/B L I N K/         /' -e 's/ +$//'; }
  wait_for "P I D( +[0-9])+" "the probe's whole first screen ($type)"
  picture=$(masked_probe)
  [ "$type" = screen ] && screen_picture=$picture
  for ((i = 0; i < 100; i++)); do [ "$picture" = "$screen_picture" ] && break; sleep 0.05; picture=$(masked_probe); done
  [ "$picture" = "$screen_picture" ] \
    || fail "the picture under $type differs from the one under screen: $(diff <(echo "$screen_picture") <(echo "$picture"))"
  tm resize-window -t e2e -x 70 -y 20
  wait_for "20 rows.*needs at least 40" "the request for a larger terminal ($type)"
  tm resize-window -t e2e -x 60 -y 26
  wait_for "PROBE A" "the picture back, one column a cell ($type)"
  screen | grep -q '╔══╗─█' || fail "glyphs one column wide ($type)"
  tm resize-window -t e2e -x 100 -y 30
  wait_for "$(wide 'PROBE A')" "the picture back, two columns a cell ($type)"
  for ((i = 0; i < 100; i++)); do [ "$(masked_probe)" = "$picture" ] && break; sleep 0.05; done
  [ "$(masked_probe)" = "$picture" ] || fail "the picture after resizing under $type differs from the first"
  # The border alone turned green (the probe writes nothing else, not even
  # the key): the margins take it, 42 in 8 colours and the fixed colour 34
  # in 256, the left one before "PROBE A" too (the capture's lines joined:
  # a background set on a line above carries on).
  tm send-keys -t e2e o
  for ((i = 0; i < 100; i++)); do
    screen -e | tr -d '\n' | sed -E 's/P R O B E.*//' | grep -qE $'\e\\[(42|48;5;34)m {10}\e\\[' && break
    sleep 0.05
  done
  [ "$i" -lt 100 ] || fail "a change of the border colour alone: the margins are not green ($type)"
  tm send-keys -t e2e Escape
  expect_end 0 "Esc after resizing ($type)"
done

echo "== a terminal one row short is asked to grow, and given its size back"
# tmux ignores the request (CSI 8 ; rows ; cols t); here it is honoured by
# hand, as GNOME Terminal or xterm would, by resizing the window when the
# request has come out of the pane. Each case in a fresh 80 x 24 terminal.
grow=$'\e[8;25;80t'
back=$'\e[8;24;80t'
count_in_output() { grep -a -o -F -- "$1" "$work/output" 2>/dev/null | wc -l; }
wait_for_output() {
  local i
  for ((i = 0; i < 200; i++)); do [ "$(count_in_output "$1")" -ge 1 ] && return 0; sleep 0.05; done
  fail "waited for the terminal to be sent $2"
}
start_short_shell() {
  start_shell 80 24
  : >"$work/output"
  tm pipe-pane -t e2e -O "cat >> '$work/output'"
}
start_short_shell
run "$probes/zel_probe_a"
wait_for_output "$grow" "the request to grow"
wait_for "24 rows.*needs at least" "the request for a larger terminal, where the terminal ignores it"
tm send-keys -t e2e Escape
expect_end 0 "Esc in a terminal that ignored the request"
[ "$(count_in_output "$back")" -eq 0 ] || fail "a size given back that the terminal never changed"
for way in Escape SEGV TERM user; do
  start_short_shell
  run "$probes/zel_probe_a"
  wait_for_output "$grow" "the request to grow ($way)"
  # A size the user chose meanwhile stays: no size is given back over it.
  if [ "$way" = user ]; then rows=30; else rows=25; fi
  tm resize-window -t e2e -x 80 -y "$rows"
  wait_for "$(wide 'PROBE A')" "the picture in the grown terminal ($way)"
  case $way in
    Escape | user) tm send-keys -t e2e Escape; status=0 ;;
    *) kill -s "$way" "$(awk '{print $4}' "/proc/$(probe_pid)/stat")"; status=$((128 + $(kill -l "$way"))) ;;
  esac
  expect_end "$status" "$way in the grown terminal"
  if [ "$way" = user ]; then
    [ "$(count_in_output "$back")" -eq 0 ] || fail "the size given back over the size the user chose"
  else
    wait_for_output "$back" "its size back after $way"
  fi
done
tm pipe-pane -t e2e

echo "== neither a terminal nor a display"
if env -u DISPLAY -u WAYLAND_DISPLAY "$probes/zel_probe_a" </dev/null >/dev/null 2>"$work/noterm.txt"; then
  fail "started without a terminal"
fi
[ "$(cat "$work/noterm.txt")" = "zel_probe_a: needs a terminal or a display" ] \
  || fail "the one-line reason without a terminal: $(cat "$work/noterm.txt")"

echo "== a function key over a slow link, and a lone Esc"
# F1's bytes (ESC O P) with gaps between them, as a laggy remote connection
# delivers them: still F1, never Esc. The gaps are kept by the tmux server
# itself (one client's commands, run-shell -d between the sends), so that
# no client started late stretches them past the escape delay (120 ms).
run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
for gaps in "0.06 0" "0 0.06" "0.06 0.06" "0.09 0.09"; do
  set -- $gaps
  sends=(send-keys -t e2e -H 1b)
  [ "$1" = 0 ] || sends+=(\; run-shell -d "$1")
  sends+=(\; send-keys -t e2e -H 4f)
  [ "$2" = 0 ] || sends+=(\; run-shell -d "$2")
  sends+=(\; send-keys -t e2e -H 50)
  tm "${sends[@]}"
  key_shown "0 59" "F1 with gaps of $1 s and $2 s"
  tm send-keys -t e2e a
  key_shown "97" "a key after F1"
done
tm send-keys -t e2e Escape
expect_end 0 "a lone Esc"

echo "== the keys of PuTTY, rxvt and the Linux console, whatever TERM says"
# PuTTY announces TERM=xterm but sends F1-F4 as ESC [11~ ... and, in the
# application cursor keys that keypad mode turns on, Ctrl+Left as ESC [D;
# rxvt and the Linux console have forms of their own. Each key is followed
# by a plain a, so that each key's text is new on the screen. (The end is
# judged by its status alone: the terminal given back is judged above.)
end_under() {
  tm send-keys -t e2e Escape
  wait_for "^EXIT=[0-9]+" "the end under TERM=$1" && { screen | grep -q "^EXIT=0\$" || fail "Esc under TERM=$1: not status 0"; }
}
while read -r term bytes expected; do
  if [ "$term" != "${last_term:-}" ]; then
    [ -z "${last_term:-}" ] || end_under "$last_term"
    run "TERM=$term $probes/zel_probe_a"
    wait_for "$(wide 'PROBE A')" "the probe under TERM=$term"
    last_term=$term
  fi
  tm send-keys -t e2e -H ${bytes//,/ }
  key_shown "$expected" "$bytes under TERM=$term"
  tm send-keys -t e2e a
  key_shown "97" "a key after $bytes under TERM=$term"
done <<'KEYS'
xterm 1b,5b,31,31,7e 0 59
xterm 1b,5b,31,32,7e 0 60
xterm 1b,5b,31,35,7e 0 63
xterm 1b,5b,44 0 115
xterm 1b,4f,44 0 75
xterm-256color 1b,5b,5b,41 0 59
xterm-256color 1b,5b,5b,42 0 60
xterm-256color 1b,4f,64 0 115
xterm-256color 1b,5b,37,7e 0 71
xterm-256color 1b,5b,4e 0 60
putty 1b,5b,31,31,7e 0 59
putty 1b,5b,44 0 115
linux 1b,5b,5b,41 0 59
linux 1b,4f,50 0 59
linux 1b,5b,44 0 75
screen 1b,5b,31,3b,35,44 0 115
KEYS
end_under "$last_term"

echo "== bytes that are no character of the terminal's encoding"
run "$probes/zel_probe_a"
wait_for "$(wide 'PROBE A')"
# Each byte on its own, so that each is a read of its own (a Latin-1
# terminal's é three times, a stray lead byte, a lone continuation byte).
for byte in e9 e9 e9 ff c3 80; do
  tm send-keys -t e2e -H "$byte"
  sleep 0.1
done
tm send-keys -t e2e a
key_shown "97" "undecodable bytes"
tm send-keys -t e2e Escape
expect_end 0 "Esc after undecodable bytes"

echo "== the terminal closed under the program"
tm new-window -d -n gone "$probes/zel_probe_a"
gone_host=$(tm display -p -t gone '#{pane_pid}')
for ((i = 0; i < 100; i++)); do pgrep -P "$gone_host" >/dev/null && break; sleep 0.05; done
gone_child=$(pgrep -P "$gone_host") || fail "the program did not start in the new window"
tm kill-window -t gone
for ((i = 0; i < 100; i++)); do [ -e "/proc/$gone_host" ] || [ -e "/proc/$gone_child" ] || break; sleep 0.05; done
[ -e "/proc/$gone_host" ] && fail "the host outlived its terminal"
[ -e "/proc/${gone_child:-none}" ] && fail "the program outlived its terminal"

echo "== a terminal that cannot place the cursor, or of an unknown type"
printf '2\r\n' >"$work/Zelplay.DAT"
start_shell 100 30
for type in dumb no-such-terminal; do
  run "TERM=$type $bin/zelplay"
  expect_end 1 "TERM=$type"
  [ "$(wc -l <"$work/err.txt")" = 1 ] && grep -q "^zelplay: the terminal type $type " "$work/err.txt" \
    || fail "the one line for TERM=$type: $(cat "$work/err.txt")"
done
grep -q "TERM=xterm-256color, or install the package with its terminfo entry" "$work/err.txt" \
  || fail "an unknown TERM says what to do: $(cat "$work/err.txt")"

echo "== hostile entries and names"
# An entry whose cursor motion takes a string where the row goes (tiparm
# would read the row as a pointer) is refused with its line; one whose
# colours do is played without them. A name from outside with control
# characters (TERM, the folder the programs are in) is shown escaped.
mkdir -p "$work/terminfo"
cat >"$work/hostile.src" <<'ENTRIES'
zscup|cup takes a string,
	cup=\E[%p1%s;%p2%dH, use=screen,
zsaf|setaf and setab take strings,
	setaf=\E[3%p1%sm, setab=\E[4%p1%sm, use=screen,
ENTRIES
tic -x -o "$work/terminfo" "$work/hostile.src" 2>/dev/null || fail "tic cannot compile the hostile entries"
run "TERMINFO=$work/terminfo TERM=zscup $bin/zelpick"
expect_end 1 "a cursor motion that takes a string"
[ "$(cat "$work/err.txt")" = "zelpick: the terminal type zscup has a cursor motion (cup) that takes a string where a number goes" ] \
  || fail "the one line for a cursor motion that takes a string: $(cat "$work/err.txt")"
run "TERMINFO=$work/terminfo TERM=zsaf $probes/zel_probe_a"
wait_for "$(wide 'PROBE A')" "the picture without the colours that take a string"
tm send-keys -t e2e Escape
expect_end 0 "Esc with colours that take a string"
run "TERM=\$'x\\e[31mq\\x9b' $bin/zelplay"
expect_end 1 "control characters in TERM"
[ "$(wc -l <"$work/err.txt")" = 1 ] && grep -q -F 'zelplay: the terminal type x\e[31mq\x9B is unknown' "$work/err.txt" && ! grep -q $'\e' "$work/err.txt" \
  || fail "TERM's control characters shown escaped: $(cat -v "$work/err.txt")"
odd=$work/$'a\e[31m'/bin
mkdir -p "$odd"
cp "$bin/zelpick" "$odd/"
run "'$work/a'\$'\\e[31m''/bin/zelpick'"
expect_end 1 "a program in a folder whose name holds ESC, with no host beside it"
grep -q -F 'zelpick: cannot start the console host '"$work"'/a\e[31m/' "$work/err.txt" && ! grep -q $'\e' "$work/err.txt" \
  || fail "the folder's control characters shown escaped: $(cat -v "$work/err.txt")"

echo "== a terminfo entry that never comes (a FIFO in its place, as a hung file system)"
# The start gives up after its time limit with its one line; a signal, or
# Ctrl+C on the terminal not yet taken, ends it at once meanwhile.
mkdir -p "$work/terminfo/z"
mkfifo "$work/terminfo/z/zfifo"
for way in wait C-c TERM HUP; do
  run "TERMINFO=$work/terminfo TERM=zfifo $bin/zelpick"
  host=
  for ((i = 0; i < 100; i++)); do
    host=$(pgrep -x -P "$(tm display -p -t e2e '#{pane_pid}')" zelconsole) && [ "$(ls "/proc/$host/task" | wc -l)" -ge 2 ] && break
    sleep 0.05
  done
  [ -n "$host" ] || fail "the host reading the FIFO ($way)"
  case $way in
    wait) status=1 ;;
    C-c) tm send-keys -t e2e C-c; status=130 ;;
    *) kill -s "$way" "$host"; status=$((128 + $(kill -l "$way"))) ;;
  esac
  if [ "$way" = C-c ]; then
    # The terminal, in the shell's modes still, echoes the ^C.
    wait_for '^\^CEXIT=130$' "Ctrl+C while the entry is read"
    for ((i = 0; i < 100; i++)); do [ -s "$work/after" ] && break; sleep 0.05; done
    cmp -s "$work/before" "$work/after" || fail "Ctrl+C while the entry is read: the terminal settings changed"
  else
    expect_end "$status" "a FIFO for the entry ($way)"
  fi
  if [ "$way" = wait ]; then
    [ "$(cat "$work/err.txt")" = "zelpick: the terminfo entry of the terminal type zfifo was not read within 3 s" ] \
      || fail "the one line for an entry that never comes: $(cat "$work/err.txt")"
  fi
done

echo "== a terminal that stops reading"
# After a flood of resizes at 200 x 300 the terminal reads no more; a
# signal, Ctrl+C or a crash of the host still ends the session at once,
# the terminal's modes given back.
# As a user the terminal's device does not belong to (root's pty, the
# program run as nobody), the host cannot open the terminal again and
# makes the shared description non-blocking: blocking again at the end.
ways="term:143 hup:0 ctrl-c:130 segv:signal"
[ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && ways="$ways term:143:nobody"
for way in $ways; do
  action=${way%%:*}
  expected=${way#*:}
  user=${expected#*:}
  expected=${expected%%:*}
  [ "$expected" = signal ] && expected="by signal 11" || expected="with status $expected"
  as=()
  [ "$user" = nobody ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  said=$(TERM=screen "$probes/stalled_terminal" "$action" "${as[@]}" "$probes/zel_probe_a")
  echo "   $way: $said"
  [[ $said =~ ^ended\ after\ ([0-9]+)\ ms\ $expected,\ modes\ given\ back,\ blocking$ ]] \
    || fail "a terminal that stops reading, ended by $way: $said"
  [ "${BASH_REMATCH[1]:-99999}" -lt 2000 ] || fail "the session took ${BASH_REMATCH[1]} ms to end by $way on a terminal that stopped reading"
done

echo "== the last screen before the end stays on a terminal without an alternate screen"
# The menu's quit clears the screen and ends at once; the cleared screen,
# not the menu, is what stays. On one processor the program's last change
# and its end reach the host together.
one_cpu=$(taskset -pc $$ | sed -e 's/.*: //' -e 's/[-,].*//')
for try in 1 2 3; do
  run "TERM=linux taskset -c $one_cpu $bin/zelpick"
  wait_for "s e l e c t - > :" "the menu (try $try)"
  tm send-keys -t e2e 4
  expect_end 0 "the menu's quit (try $try)"
  screen | grep -q "q u i t" && fail "the menu still in view after its quit (try $try)"
done

echo "== insert mode, a scroll region, origin mode and the line-drawing set left by an earlier program"
# All undone at the start: the menu is the same as after a clean start.
start_shell 100 30
run "$bin/zelpick"
wait_for "s e l e c t - > :" "the menu after a clean start"
clean_menu=$(screen)
tm send-keys -t e2e 4
expect_end 0 "the menu's quit after a clean start"
for type in screen xterm-256color linux putty; do
  run "printf '\\e[4h\\e[5;10r\\e[?6h\\e(0'; TERM=$type $bin/zelpick"
  wait_for "s e l e c t - > :" "the menu after the modes were left ($type)"
  [ "$(screen)" = "$clean_menu" ] || fail "the menu garbled by the modes left ($type): $(diff <(echo "$clean_menu") <(screen) | head -8)"
  tm send-keys -t e2e 4
  expect_end 0 "the menu's quit after the modes were left ($type)"
done

echo "== the menu ending on a fault"
# The menu without the game beside it: choosing a problem type is "File
# not found", "Undefined Error...", a key, and the end with status 1.
mkdir -p "$work/lone/bin" "$work/lone/libexec/zelplay"
cp "$bin/zelpick" "$work/lone/bin/"
ln -sf "$(cd "$bin/../libexec/zelplay" && pwd)/zelconsole" "$work/lone/libexec/zelplay/zelconsole"
run "$work/lone/bin/zelpick"
wait_for "s e l e c t - > :" "the menu without the game"
tm send-keys -t e2e 1
wait_for "U n d e f i n e d   E r r o r" "the menu's fault message"
tm send-keys -t e2e x
expect_end 1 "the menu's fault"
[ "$(cat "$work/err.txt")" = "zelpick: File not found" ] || fail "the menu's fault on standard error: $(cat "$work/err.txt")"

echo "== the game resized, under each terminal type"
# Resized small and large again and again: only the centred picture or the
# size message is left, never pieces of an older picture beside it.
rows_with_text() { screen | grep -c '[^ ]'; }
settles_to() {
  local want=$1 what=$2 i
  for ((i = 0; i < 100; i++)); do [ "$(rows_with_text)" = "$want" ] && return 0; sleep 0.05; done
  fail "$what: $(rows_with_text) rows with text, $want expected"
}
for type in screen xterm-256color linux putty; do
  start_shell 100 30
  printf '2\r\n' >"$work/Zelplay.DAT"
  run "TERM=$type $bin/zelplay"
  wait_for "$(wide 'Esc = QUIT')" "the game's playing field ($type)"
  board_rows=$(rows_with_text)
  board=$(screen | sed 's/[0-9]/#/g')
  for size in "30 10" "200 60" "10 5" "100 30" "60 26" "200 60" "41 25" "100 30"; do
    set -- $size
    tm resize-window -t e2e -x "$1" -y "$2"
    if [ "$1" -lt 40 ] || [ "$2" -lt 25 ]; then
      for ((i = 0; i < 100; i++)); do
        # Every word on the screen is a word of the message.
        extra=$(screen | tr -s ' ' '\n' | grep -v -x -E 'This|terminal|has|[0-9]+|columns|and|rows.?|The|game|needs|at|least|\(80|for|the|wide|look\):|please|make|larger.|' | head -3)
        screen | tr -s ' \n' ' ' | grep -q "This terminal has $1 columns" && [ -z "$extra" ] && break
        sleep 0.05
      done
      [ -z "$extra" ] || fail "old text beside the size message in $1 x $2: $extra"
    else
      settles_to "$board_rows" "the playing field alone in $1 x $2 ($type)"
    fi
  done
  # Back at the first size: the same field as at first (its digits masked).
  for ((i = 0; i < 100; i++)); do [ "$(screen | sed 's/[0-9]/#/g')" = "$board" ] && break; sleep 0.05; done
  [ "$(screen | sed 's/[0-9]/#/g')" = "$board" ] || fail "the playing field after resizing under $type differs from the first"
  tm send-keys -t e2e Escape
  expect_end 0 "Esc in the game ($type)"
done

echo "== keys at the edge of the type-ahead room, in the game"
# Fourteen keys (a digit and Backspace, seven times) and then a key of
# several bytes, all in one batch: the key fits the room (15 keys) whole or
# is dropped whole, never cut into an Esc, which would end the game. F1
# that fits opens the help, F1 twice more closes it.
typed14="31 7f 31 7f 31 7f 31 7f 31 7f 31 7f 31 7f"
while read -r term extra bytes after; do
  printf '2\r\n' >"$work/Zelplay.DAT"
  run "TERM=$term $bin/zelplay"
  wait_for "$(wide 'Esc = QUIT')" "the game under TERM=$term"
  [ "$extra" = - ] && extra=
  tm send-keys -t e2e -H $typed14 $extra ${bytes//,/ }
  what="fourteen keys${extra:+ and one more}, then $bytes under TERM=$term"
  if [ "$after" = help ]; then
    wait_for "$(wide 'PROGRAM INSTRUCTIONS')" "the help after $what"
    tm send-keys -t e2e -H ${bytes//,/ }
    tm send-keys -t e2e -H ${bytes//,/ }
  fi
  sleep 0.5  # past the escape delay
  wait_for "$(wide 'Esc = QUIT')" "the game going on after $what"
  screen | grep -q "^EXIT=" && fail "the game ended after $what"
  tm send-keys -t e2e Escape
  expect_end 0 "Esc after $what"
done <<'KEYS'
linux - 1b,78 game
linux 31 1b,78 game
linux - 1b,5b,5b,41 help
linux 31 1b,5b,5b,41 game
linux - 1b,4f,50 help
xterm-256color - 1b,4f,50 help
xterm-256color 31 1b,4f,50 game
xterm-256color - 1b,5b,45 game
xterm-256color - 1b,5b,39,39,7e game
putty - 1b,5b,31,31,7e help
KEYS

echo "== Ctrl+C is the emergency exit whatever the entry's keys say"
# An entry whose F1 is Ctrl+C, compiled into a folder of its own (tic is
# ncurses-bin's, on every Debian system).
mkdir -p "$work/terminfo"
printf 'zkf1|F1 as Ctrl+C,\n\tkf1=^C, use=xterm-256color,\n' >"$work/zkf1.src"
tic -x -o "$work/terminfo" "$work/zkf1.src" || fail "tic of an entry with kf1=^C"
printf '2\r\n' >"$work/Zelplay.DAT"
run "TERMINFO=$work/terminfo TERM=zkf1 $bin/zelplay"
wait_for "$(wide 'Esc = QUIT')" "the game under an entry whose F1 is Ctrl+C"
tm send-keys -t e2e C-c
expect_end 130 "Ctrl+C under an entry whose F1 is Ctrl+C"

echo "== a 10 MB paste, then Esc"
# The paste is read at the terminal's speed, what the console's type-ahead
# queue (15 keys) cannot take dropped; Esc, typed once it is read, ends the
# game, all within 5 s of the paste. The bytes the host has read are its
# rchar.
yes abcdefghijklmnopqrstuvwxyz | tr -d '\n' | head -c 10485760 >"$work/paste"
printf '2\r\n' >"$work/Zelplay.DAT"
run "$bin/zelplay"
wait_for "$(wide 'Esc = QUIT')" "the game's playing field"
host=$(pgrep -x -P "$(tm display -p -t e2e '#{pane_pid}')" zelconsole)
read_bytes() { awk '/^rchar/ { print $2 }' "/proc/$host/io" 2>/dev/null || echo 0; }
ms_now() { echo $(($(date +%s%N) / 1000000)); }
before=$(read_bytes)
tm load-buffer "$work/paste"
t0=$(ms_now)
tm paste-buffer -t e2e
while [ $(($(read_bytes) - before)) -lt 10485760 ] && [ $(($(ms_now) - t0)) -lt 30000 ]; do sleep 0.02; done
t1=$(ms_now)
tm send-keys -t e2e Escape
expect_end 0 "Esc after a 10 MB paste"
t2=$(ms_now)
echo "   the paste read in $((t1 - t0)) ms, the game ended $((t2 - t0)) ms after it began"
[ $((t2 - t0)) -le 5000 ] || fail "the game ended $((t2 - t0)) ms after a 10 MB paste, more than 5 s"

finish

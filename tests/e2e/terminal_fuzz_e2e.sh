#!/usr/bin/env bash
# Stray input into the real game on a terminal (tmux): a few thousand
# random bytes typed in small bursts (printable and control characters,
# valid and invalid UTF-8, escape sequences known and unknown, cut-off
# escape sequences, mouse reports of three kinds), then a problem answered
# right as a pupil would. The game must neither end nor hang, and the
# terminal must be as it was afterwards.
#
#   terminal_fuzz_e2e.sh BIN_DIR [SEED]
#
# The bytes come from a seeded generator of this script's own (the seed is
# printed; ZEL_FUZZ_SEED or the second argument sets it), so a failing run
# can be repeated byte for byte. Left out are only the keys that end or
# leave the game by design: Esc alone (an Esc always has a printable
# character right after it), Ctrl+C, F1, F2 and F5 and the characters the
# game programs them to. Exit status 77 (skipped) without tmux.
set -uo pipefail

bin=$(cd "$1" && pwd)
seed=${2:-${ZEL_FUZZ_SEED:-20261221}}
total_bytes=${ZEL_FUZZ_BYTES:-3000}
# $work, tm, fail, wait_for and finish.
source "$(dirname "$0")/lib/tmux.sh"

screen() { tm capture-pane -t fuzz -p "$@"; }
echo "seed $seed, $total_bytes bytes"

# --- The generator ----------------------------------------------------------
state=$seed
# next N: a number from 0 to N-1 in $r.
next() {
  state=$(((state * 1103515245 + 12345) & 0x7fffffff))
  r=$(((state >> 8) % $1))
}
hex() { printf '%02x' "$1"; }
piece=()
add() { piece+=("$@"); }
# A byte from lo to hi.
byte_in() {
  next $(($2 - $1 + 1))
  add "$(hex $(($1 + r)))"
}

printable() { byte_in 0x21 0x7e; }
control() {
  # Tab, Enter, Backspace, line feed, Ctrl+letters; never Ctrl+C or Esc.
  next 29
  local b=$((r + 1))
  [ "$b" -ge 3 ] && b=$((b + 1))
  [ "$b" -ge 27 ] && b=$((b + 1))
  [ "$b" -gt 31 ] && b=127
  add "$(hex "$b")"
}
valid_utf8() {
  next 3
  case $r in
    0) byte_in 0xc2 0xdf; byte_in 0x80 0xbf ;;
    1) byte_in 0xe3 0xec; byte_in 0x80 0xbf; byte_in 0x80 0xbf ;;  # no box drawing characters
    2) add f0; byte_in 0x90 0xbf; byte_in 0x80 0xbf; byte_in 0x80 0xbf ;;
  esac
}
invalid_utf8() {
  next 5
  case $r in
    0) byte_in 0x80 0xbf ;;                  # a continuation byte alone
    1) byte_in 0xc0 0xc1; byte_in 0x80 0xbf ;; # an overlong form
    2) byte_in 0xe3 0xec ;;                  # a lead byte cut short
    3) byte_in 0xf5 0xff ;;                  # never in UTF-8
    4) add ed; byte_in 0xa0 0xbf; byte_in 0x80 0xbf ;;  # a surrogate
  esac
}
escape_sequence() {
  add 1b
  next 7
  case $r in
    0) add 5b; next 4; add "$(hex $((0x41 + r)))" ;;                 # cursor keys
    1) add 5b 31 3b; byte_in 0x32 0x38; next 4; add "$(hex $((0x41 + r)))" ;;  # with modifiers
    2) add 5b; next 5; case $r in 0) add 32 ;; 1) add 33 ;; 2) add 35 ;; 3) add 36 ;; 4) add 31 37 ;; esac; add 7e ;;  # Ins Del PgUp PgDn F6
    3) add 4f; next 6; add "$(hex $((0x52 + r)))" ;;                 # SS3 R to W (F3, F4, unknown)
    4) add 5b; next 4; local i; for ((i = 0; i <= r; i++)); do byte_in 0x30 0x3f; done; byte_in 0x40 0x7e ;;  # unknown CSI
    5) printable ;;                                                  # Alt with a character
    6) add 5b; next 3; local i; for ((i = 0; i <= r; i++)); do byte_in 0x30 0x3b; done ;;  # cut off
  esac
}
mouse_report() {
  add 1b 5b
  next 3
  case $r in
    0) add 4d; byte_in 0x20 0x23; byte_in 0x21 0xff; byte_in 0x21 0xff ;;  # X10, bytes up to 255
    1) add 3c; next 3; add "$(hex $((0x30 + r)))" 3b; byte_in 0x31 0x39; byte_in 0x30 0x39; add 3b; byte_in 0x31 0x39; next 2; add "$([ "$r" = 0 ] && echo 4d || echo 6d)" ;;  # SGR
    2) add 33 32 3b; byte_in 0x31 0x39; add 3b; byte_in 0x31 0x39; add 4d ;;  # urxvt
  esac
}

# Bursts of 1 to 40 pieces; a burst never ends in Esc.
bursts=()
count=0
while [ "$count" -lt "$total_bytes" ]; do
  piece=()
  next 40
  n=$((r + 1))
  for ((k = 0; k < n; k++)); do
    next 12
    case $r in
      0 | 1 | 2) printable ;;
      3) control ;;
      4 | 5) valid_utf8 ;;
      6 | 7) invalid_utf8 ;;
      8 | 9 | 10) escape_sequence ;;
      11) mouse_report ;;
    esac
  done
  # Keys that end or leave the game by design are taken out: F1 (ESC O P,
  # ESC [11~, ESC [[A), F2 (ESC O Q, ESC [12~, ESC [[B, ESC [N), F5
  # (ESC [15~, ESC [[E, ESC [Q, ESC O T) and the box characters the game
  # programs F1, F2 and F5 to (U+2554, U+2569, U+2550).
  line=" ${piece[*]} "
  for pass in 1 2; do
    for key in "1b 4f 50" "1b 4f 51" "1b 5b 31 31 7e" "1b 5b 31 32 7e" "1b 5b 31 35 7e" "1b 5b 5b 41" "1b 5b 5b 42" \
      "1b 5b 5b 45" "1b 5b 4e" "1b 5b 51" "1b 4f 54" "e2 95 94" "e2 95 a9" "e2 95 90"; do
      line=${line// $key / 20 }
    done
  done
  # A space at the end, so that a sequence or character cut off at the end
  # of one burst never joins the next burst's first bytes.
  bursts+=("$line 20")
  set -- $line
  count=$((count + $#))
done

# --- The game -----------------------------------------------------------------
printf '2\r\n' >"$work/Zelplay.DAT"
tm new-session -d -s fuzz -x 100 -y 30 -c "$work" \
  "env -i PATH=$PATH HOME=$work TERM=tmux-256color LANG=C.UTF-8 bash --norc --noprofile" || { echo "cannot start tmux"; exit 1; }
tm send-keys -t fuzz "PS1='$ '; stty -g > before; '$bin/zelplay' 2> err.txt; echo EXIT=\$?; stty -g > after" Enter
wait_for "E s c   =   Q U I T" "the game's playing field" || exit 1
# The game of this pane's session: other tests may run the same program.
game=$(pgrep -n -s "$(tm display -p -t fuzz '#{pane_pid}')" -f "$bin/zelplay") ||
  { echo "FAIL: the game is not running"; exit 1; }

start=$SECONDS
for burst in "${bursts[@]}"; do
  tm send-keys -t fuzz -H $burst
  sleep 0.01
  if screen | grep -q "^EXIT="; then
    fail "the game ended on the burst: $burst"
    break
  fi
done
echo "typed ${#bursts[@]} bursts, $count bytes, in $((SECONDS - start)) s"

# The game settles: the screen stays the same for a second and a half.
stable=0
last=$(screen)
for ((i = 0; i < 300 && stable < 30; i++)); do
  sleep 0.05
  now=$(screen)
  if [ "$now" = "$last" ]; then stable=$((stable + 1)); else stable=0; last=$now; fi
done
[ "$stable" -ge 30 ] || fail "the game never settled after the stray input"
screen | grep -q "^EXIT=" && fail "the game ended after the stray input"
[ -e "/proc/$game" ] || fail "the game's process is gone"

# A problem answered right: the answer box emptied, the problem on the
# cursor's rung read off the screen, its answer typed, Enter. A refused key
# beeps and drops what was typed meanwhile, as a PC did, so each key is
# typed again until the box shows it.
row_text() { screen | sed -n "$(($1 + 1))p" | tr -d ' '; }
cursor_row() { tm display -p -t fuzz '#{cursor_y}'; }
box() { row_text "$(cursor_row)" | sed -n -E 's/.*║([0-9]*)║$/\1/p'; }
for ((i = 0; i < 40; i++)); do
  [ -z "$(box)" ] && break
  tm send-keys -t fuzz BSpace
  sleep 0.3
done
row=$(cursor_row)
if [[ $(row_text "$row") =~ ║([0-9]+)║([-+])║([0-9]+)║║║$ ]]; then
  answer=$((10#${BASH_REMATCH[1]} ${BASH_REMATCH[2]} 10#${BASH_REMATCH[3]}))
  typed=""
  for digit in $(sed 's/./& /g' <<<"$answer"); do
    for ((i = 0; i < 20; i++)); do
      [ "$(box)" = "$typed$digit" ] && break
      [ "$(box)" = "$typed" ] || { fail "the answer box shows $(box) while $typed$digit is typed"; break; }
      tm send-keys -t fuzz "$digit"
      sleep 0.3
    done
    typed=$typed$digit
  done
  [ "$(box)" = "$answer" ] || fail "the answer $answer could not be typed: $(box)"
  tm send-keys -t fuzz Enter
  for ((i = 0; i < 200; i++)); do
    [ "$(cursor_row)" != "$row" ] && [[ $(row_text "$row") =~ ║${answer}║$ ]] && break
    sleep 0.05
  done
  [[ $(row_text "$row") =~ ║${answer}║$ ]] || fail "the answer $answer did not stand on its rung: $(row_text "$row")"
  [ "$(cursor_row)" != "$row" ] || fail "no next problem after the right answer $answer"
else
  fail "no problem with an empty answer box on the cursor's row: $(row_text "$row")"
fi

tm send-keys -t fuzz Escape
wait_for "^EXIT=0$" "the game's end after Esc"
for ((i = 0; i < 100; i++)); do [ -s "$work/after" ] && break; sleep 0.05; done
cmp -s "$work/before" "$work/after" || fail "the terminal settings were not restored"
[ "$(tm display -p -t fuzz '#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag}')" = "0 1 0 0" ] \
  || fail "the screen modes were not restored"

[ "$failures" -eq 0 ] || echo "seed $seed"
finish

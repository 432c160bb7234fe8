#!/usr/bin/env bash
# The game and the menu under a locale that is not UTF-8 (LANG=C LC_ALL=C,
# as an SSH login that forwarded none has), in 40 x 25 panes, under
# TERM=xterm-256color and linux named on the program's own command line.
# tmux decodes UTF-8 and answers the request for the cursor's place: the
# host finds that out at the start (one UTF-8 character, then the request)
# and draws in UTF-8 after all, the pictures whole, the probe's character
# drawn over. The same entries with no such request (u7 taken out, compiled
# by tic into a folder of the test's own, named by TERMINFO) leave the
# host nothing to ask: only ASCII reaches the terminal, the boxes through
# the entry's line drawing set (double lines as its single ones, the
# title's blocks as its solid block where it has one, else as its checker
# board). The title, the playing field and the menu must stand as in the
# pictures beside this script, every cell in its place (a glyph sent as
# UTF-8, which such a terminal shows as several characters, would push the
# rest of its row along), and the shell's text after the end is ordinary
# text again.
#
#   terminal_ascii_e2e.sh BIN_DIR
#
# Exit status 77 (skipped) when tmux or an entry is missing.
set -uo pipefail

bin=$(cd "$1" && pwd)
pictures=$(cd "$(dirname "$0")/pictures" && pwd)
source "$(dirname "$0")/lib/tmux.sh"
for term in xterm-256color linux; do
  infocmp "$term" >/dev/null 2>&1 || { echo "no terminfo entry for $term: skipped"; exit 77; }
done
command -v perl >/dev/null || { echo "perl is not installed: skipped"; exit 77; }
command -v tic >/dev/null || { echo "tic is not installed: skipped"; exit 77; }
# The entries without u7 (the request for the cursor's place).
for term in xterm-256color linux; do
  infocmp -x -1 "$term" | grep -v '^[[:space:]]*u7=' >"$work/$term.src"
  tic -x -o "$work/terminfo" "$work/$term.src" 2>/dev/null || { echo "tic cannot compile $term without u7"; exit 1; }
  TERMINFO=$work/terminfo infocmp -x -1 "$term" | grep -q 'u7=' && { echo "u7 still in $term"; exit 1; }
done

screen() { tm capture-pane -t e2e -p; }
# The pane as a terminal shows it: tmux keeps a cell of the line drawing
# set as its ASCII letter, marked (shifted out, ^N ... ^O, in the capture
# with -e); here each such letter becomes the line it shows. Colours left
# out, digits masked, the blanks at a row's end dropped.
drawn() {
  tm capture-pane -t e2e -p -e | perl -CSD -Mutf8 -0777 -pe '
    s/\e\[[0-9;:]*m//g;
    s{\x0e([^\x0f]*)\x0f?}{ my $s = $1; $s =~ tr/lkmjtuvwnxqa0/┌┐└┘├┤┴┬┼│─▒█/; $s }ge;
    s/[0-9]/#/g; s/ +$//mg;'
}
# A picture as the line drawing set shows it.
as_lines() {
  sed -e 's/ *$//' -e 'y/═║╔╗╚╝╠╣╦╩╬/─│┌┐└┘├┤┬┴┼/' -e 's/[0-9]/#/g' "$pictures/$1"
}
# A picture as it stands, in UTF-8.
as_utf8() { sed -e 's/ *$//' -e 's/[0-9]/#/g' "$pictures/$1"; }

# Waits until the pane shows the picture, at most 15 s.
wait_picture() {
  local want=$1 what=$2 i
  for ((i = 0; i < 300; i++)); do
    [ "$(drawn)" = "$want" ] && return 0
    sleep 0.05
  done
  fail "$what: never as its picture"
  diff <(echo "$want") <(drawn) | head -20
  return 1
}

# start TERM PROGRAM [ENV...]: the program in a fresh pane, under LANG=C.
start() {
  local term=$1 program=$2
  shift 2
  mkdir -p "$work/$term"
  printf '2\r\n' >"$work/$term/Zelplay.DAT"
  tm_fresh_session -d -s e2e -x 40 -y 25 -c "$work/$term" \
    "env LANG=C LC_ALL=C $* TERM=$term '$bin/$program' 2>>'$work/err.txt'; echo ENDED lqk; sleep 60"
}

for term in xterm-256color linux; do
  echo "== TERM=$term, LANG=C LC_ALL=C: tmux decodes UTF-8, and says so"
  start "$term" zelplay
  wait_picture "$(as_utf8 title.txt)" "$term: the title in UTF-8"
  wait_picture "$(as_utf8 field.txt)" "$term: the playing field in UTF-8"
  start "$term" zelpick
  wait_picture "$(as_utf8 menu.txt)" "$term: the menu in UTF-8"
  # The reply to the request was no key: the menu is still there.
  sleep 0.3
  [ "$(drawn)" = "$(as_utf8 menu.txt)" ] || fail "$term: the menu changed after the probe"
  tm send-keys -t e2e 4
  for ((i = 0; i < 300; i++)); do drawn | grep -q '^ENDED' && break; sleep 0.05; done
  drawn | grep -q '^ENDED lqk$' || fail "$term: the text after the end not in the ordinary set: $(drawn | grep ENDED)"

  echo "== TERM=$term without u7, LANG=C LC_ALL=C: nothing to ask, ASCII"
  title=$(as_lines title.txt)
  # The title's solid blocks: xterm's line drawing set has none, its
  # checker board stands for them.
  [ "$term" = xterm-256color ] && title=$(sed 's/█/▒/g' <<<"$title")

  start "$term" zelplay "TERMINFO=$work/terminfo"
  wait_picture "$title" "$term: the title"
  wait_picture "$(as_lines field.txt)" "$term: the playing field"
  LC_ALL=C grep -q '[^ -~]' <<<"$(screen)" && fail "$term: bytes beyond ASCII reached the terminal"

  start "$term" zelpick "TERMINFO=$work/terminfo"
  wait_picture "$(as_lines menu.txt)" "$term: the menu"
  LC_ALL=C grep -q '[^ -~]' <<<"$(screen)" && fail "$term: bytes beyond ASCII reached the terminal"
  tm send-keys -t e2e 4
  # Given back: the shell's text is ordinary text, not lines.
  for ((i = 0; i < 300; i++)); do drawn | grep -q '^ENDED' && break; sleep 0.05; done
  drawn | grep -q '^ENDED lqk$' || fail "$term: the text after the end not in the ordinary set: $(drawn | grep ENDED)"
done
tm_kill_server

finish

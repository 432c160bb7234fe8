#!/usr/bin/env bash
# The whole picture in the terminals pupils use: the game (Zelplay.DAT
# holding 2) and the menu (then 1) are started again and again, eight at a
# time, in 40 x 25 panes, under each terminal type named on the program's
# own command line (tmux gives every pane TERM=screen; xterm-256color,
# linux and putty erase in the background colour). Each start must show the
# menu whole, then the title whole during its three seconds, then the
# playing field whole (its digits masked), as in the pictures beside this
# script. A cell left undrawn stays blank until something writes it again,
# so a start that never shows a picture whole fails.
#
#   terminal_picture_e2e.sh BIN_DIR
#
# PICTURE_STARTS (24) is the number of starts of each program under each
# of xterm-256color, linux and putty, the types where a cell went undrawn
# in one start of a few; SCREEN_STARTS (8) under screen. Exit status 77
# (skipped) when tmux is not installed.
set -uo pipefail

bin=$(cd "$1" && pwd)
pictures=$(cd "$(dirname "$0")/pictures" && pwd)
source "$(dirname "$0")/lib/tmux.sh"
for term in xterm-256color linux putty screen; do
  infocmp "$term" >/dev/null 2>&1 || { echo "no terminfo entry for $term (ncurses-term): skipped"; exit 77; }
done

starts=${PICTURE_STARTS:-24}
screen_starts=${SCREEN_STARTS:-8}
at_once=8
title=$(cat "$pictures/title.txt")
field=$(cat "$pictures/field.txt")
menu=$(cat "$pictures/menu.txt")

# The pane a failure shows.
shown=
screen() { [ -n "$shown" ] && tm capture-pane -t "$shown" -p; }
masked() { tm capture-pane -t "$1" -p | sed 's/[0-9]/#/g'; }

# Starts one batch of sessions s1..sN of a program under a terminal type
# and follows each through its pictures. A session's step: menu (the
# menu's picture, then the key 1), title, field, done.
batch() {
  local term=$1 program=$2 count=$3 k
  local -a step
  tm kill-server >/dev/null 2>&1
  for ((k = 1; k <= count; k++)); do
    mkdir -p "$work/s$k"
    printf '2\r\n' >"$work/s$k/Zelplay.DAT"
    tm new-session -d -s "s$k" -x 40 -y 25 "cd '$work/s$k' && TERM=$term '$bin/$program'; sleep 60" 2>/dev/null \
      || tm new-session -d -s "s$k" -x 40 -y 25 "cd '$work/s$k' && TERM=$term '$bin/$program'; sleep 60"
    if [ "$program" = zelpick ]; then step[k]=menu; else step[k]=title; fi
  done
  local deadline=$((SECONDS + 20)) left=$count now
  while [ "$left" -gt 0 ] && [ "$SECONDS" -lt "$deadline" ]; do
    for ((k = 1; k <= count; k++)); do
      [ "${step[k]}" = done ] && continue
      now=$(masked "s$k")
      case ${step[k]} in
        menu)
          if [ "$now" = "$(sed 's/[0-9]/#/g' <<<"$menu")" ]; then
            tm send-keys -t "s$k" 1
            step[k]=title
          fi
          ;;
        title)
          if [ "$now" = "$title" ]; then
            step[k]=field
          elif grep -q "QUIT" <<<"$now"; then
            shown=s$k
            fail "$term, $program, start $k: the title never whole before the playing field"
            step[k]=done
            left=$((left - 1))
          fi
          ;;
        field)
          if [ "$now" = "$field" ]; then
            step[k]=done
            left=$((left - 1))
          fi
          ;;
      esac
    done
    sleep 0.05
  done
  for ((k = 1; k <= count; k++)); do
    [ "${step[k]}" = done ] && continue
    shown=s$k
    case ${step[k]} in
      menu) fail "$term, $program, start $k: the menu never whole" ;;
      title) fail "$term, $program, start $k: the title never whole" ;;
      field)
        fail "$term, $program, start $k: the playing field never whole"
        diff <(echo "$field") <(masked "s$k") | head -20
        ;;
    esac
  done
  shown=
  tm kill-server >/dev/null 2>&1
}

for term in xterm-256color linux putty screen; do
  runs=$starts
  [ "$term" = screen ] && runs=$screen_starts
  for program in zelplay zelpick; do
    echo "== $program under TERM=$term, $runs starts"
    for ((done_ = 0; done_ < runs; done_ += at_once)); do
      n=$((runs - done_ < at_once ? runs - done_ : at_once))
      batch "$term" "$program" "$n"
    done
  done
done

finish

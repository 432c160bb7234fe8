#!/usr/bin/env bash
# The real programs on a terminal (tmux): the menu, a choice, the game, F2
# back to the menu, again for each kind of problem, and 4 to quit. Checks the
# hand-off file at each switch, that no process is left over or piles up,
# and that the menu program ends by itself. Exit 77 (skipped) without tmux.
set -eu

bin=${1:?usage: menu_round_trip.sh BIN_DIR}
[ -x "$bin/zelpick" ] && [ -x "$bin/zelplay" ] || { echo "programs not built in $bin"; exit 1; }
# $work, tm, fail and wait_for.
source "$(dirname "$0")/lib/tmux.sh"
# The menu's folder.
folder=$work/folder
mkdir "$folder"

# The screen without blanks, so that the test does not depend on how wide
# the terminal draws a character cell.
screen() { tm capture-pane -p | tr -d ' '; }

# Each step builds on the one before: the first failure ends the test.
stop() {
    fail "$@"
    exit 1
}
# Waits until the screen shows the text; set -e ends the test when it
# never does.
wait_text() { wait_for -F "$1" "\"$1\""; }

# The hand-off file as hexadecimal bytes ("" when empty).
handoff() { od -An -tx1 "$folder/Zelplay.DAT" | tr -d ' \n'; }

# Every process below the pane's shell, but the console host's short look
# for an audio device (itself started again, gone once it has looked).
descendants() {
    ps -e -o pid= -o ppid= -o args= | awk -v root="$1" '
        !/--look-for-audio/ { parent[$1] = $2 }
        END {
            n = 0
            for (p in parent) {
                q = p
                while (q in parent && q != root && q > 1) q = parent[q]
                if (q == root && p != root) n++
            }
            print n
        }'
}

# A symbolic link under the file's name, to a file outside the folder: the
# menu replaces the link and never writes to what it points to.
mkdir "$folder/elsewhere"
printf 'keep me\n' >"$folder/elsewhere/precious"
ln -s "$folder/elsewhere/precious" "$folder/Zelplay.DAT"

tm new-session -d -x 80 -y 30 -c "$folder" \
    "'$bin/zelpick'; echo \"menu ended \$?\" > '$folder/status'; sleep 60"
pane=$(tm display-message -p '#{pane_pid}')

wait_text "select->:"
wait_text "TALLIQUORN"
wait_text "4..quit"
[ "$(handoff)" = "" ] || stop "the hand-off file is not empty at start-up"
[ -f "$folder/Zelplay.DAT" ] && [ ! -L "$folder/Zelplay.DAT" ] || stop "the link under the file's name is still there"
[ "$(cat "$folder/elsewhere/precious")" = "keep me" ] || stop "the file the link pointed to was written to"
running=$(descendants "$pane")

for round in "1 320d0a +ADD+" "2 310d0a -SUB-" "3 300d0a" "1 320d0a +ADD+"; do
    set -- $round
    tm send-keys "$1"
    wait_text "F2=MENU"
    [ -z "${3:-}" ] || wait_text "$3"
    [ "$(handoff)" = "$2" ] || stop "choice $1 left the bytes $(handoff), not $2"
    tm send-keys F2
    wait_text "select->:"
    screen | grep -qF "F2=MENU" && stop "the game's screen is still there after F2"
    [ "$(handoff)" = "" ] || stop "the menu did not empty the hand-off file"
    now=$(descendants "$pane")
    [ "$now" = "$running" ] || stop "$now processes below the terminal after round $1, $running at the start"
done

tm send-keys 4
i=0
while [ ! -s "$folder/status" ]; do
    i=$((i + 1))
    [ "$i" -le 150 ] || stop "the menu did not end after 4"
    sleep 0.1
done
[ "$(cat "$folder/status")" = "menu ended 0" ] || stop "$(cat "$folder/status")"
[ -f "$folder/Zelplay.DAT" ] && [ "$(handoff)" = "" ] || stop "Zelplay.DAT is not there and empty after quitting"
# Only the shell's sleep is left below the terminal.
[ "$(descendants "$pane")" -le 1 ] || stop "processes left over after the menu ended: $(descendants "$pane")"
[ "$(cat "$folder/elsewhere/precious")" = "keep me" ] || stop "the file the link pointed to was written to"
[ "$(ls -A "$folder" | tr '\n' ' ')" = "Zelplay.DAT elsewhere status " ] || stop "files left in the folder: $(ls -A "$folder")"
echo "round trip passed"

#!/bin/sh
# The real programs on a terminal (tmux): the menu, a choice, the game, F2
# back to the menu, again for each kind of problem, and 4 to quit. Checks the
# hand-off file at each switch, that no process is left over or piles up,
# and that the menu program ends by itself. Exit 77 (skipped) without tmux.
set -eu

bin=${1:?usage: menu_round_trip.sh BIN_DIR}
command -v tmux >/dev/null 2>&1 || { echo "tmux not found"; exit 77; }
[ -x "$bin/zelpick" ] && [ -x "$bin/zelplay" ] || { echo "programs not built in $bin"; exit 1; }

work=$(mktemp -d)
sock="zel-menu-e2e-$$"
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL: $*"
    echo "--- screen ---"
    tmux -L "$sock" capture-pane -p 2>/dev/null || true
    exit 1
}

# The screen without blanks, so that the test does not depend on how wide
# the terminal draws a character cell.
screen() { tmux -L "$sock" capture-pane -p | tr -d ' '; }

# Waits (up to 15 s) until the screen shows the text.
wait_for() {
    i=0
    while ! screen | grep -qF -- "$1"; do
        i=$((i + 1))
        [ "$i" -le 150 ] || fail "\"$1\" never appeared"
        sleep 0.1
    done
}

# The hand-off file as hexadecimal bytes ("" when empty).
handoff() { od -An -tx1 "$work/Zelplay.DAT" | tr -d ' \n'; }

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
                if (q == root) n++
            }
            print n
        }'
}

# A symbolic link under the file's name, to a file outside the folder: the
# menu replaces the link and never writes to what it points to.
mkdir "$work/elsewhere"
printf 'keep me\n' >"$work/elsewhere/precious"
ln -s "$work/elsewhere/precious" "$work/Zelplay.DAT"

tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 30 -c "$work" \
    "'$bin/zelpick'; echo \"menu ended \$?\" > '$work/status'; sleep 60"
pane=$(tmux -L "$sock" display-message -p '#{pane_pid}')

wait_for "select->:"
wait_for "TALLIQUORN"
wait_for "4..quit"
[ "$(handoff)" = "" ] || fail "the hand-off file is not empty at start-up"
[ -f "$work/Zelplay.DAT" ] && [ ! -L "$work/Zelplay.DAT" ] || fail "the link under the file's name is still there"
[ "$(cat "$work/elsewhere/precious")" = "keep me" ] || fail "the file the link pointed to was written to"
running=$(descendants "$pane")

for round in "1 320d0a +ADD+" "2 310d0a -SUB-" "3 300d0a" "1 320d0a +ADD+"; do
    set -- $round
    tmux -L "$sock" send-keys "$1"
    wait_for "F2=MENU"
    [ -z "${3:-}" ] || wait_for "$3"
    [ "$(handoff)" = "$2" ] || fail "choice $1 left the bytes $(handoff), not $2"
    tmux -L "$sock" send-keys F2
    wait_for "select->:"
    screen | grep -qF "F2=MENU" && fail "the game's screen is still there after F2"
    [ "$(handoff)" = "" ] || fail "the menu did not empty the hand-off file"
    now=$(descendants "$pane")
    [ "$now" = "$running" ] || fail "$now processes below the terminal after round $1, $running at the start"
done

tmux -L "$sock" send-keys 4
i=0
while [ ! -s "$work/status" ]; do
    i=$((i + 1))
    [ "$i" -le 150 ] || fail "the menu did not end after 4"
    sleep 0.1
done
[ "$(cat "$work/status")" = "menu ended 0" ] || fail "$(cat "$work/status")"
[ -f "$work/Zelplay.DAT" ] && [ "$(handoff)" = "" ] || fail "Zelplay.DAT is not there and empty after quitting"
# Only the shell's sleep is left below the terminal.
[ "$(descendants "$pane")" -le 1 ] || fail "processes left over after the menu ended: $(descendants "$pane")"
[ "$(cat "$work/elsewhere/precious")" = "keep me" ] || fail "the file the link pointed to was written to"
[ "$(ls -A "$work" | tr '\n' ' ')" = "Zelplay.DAT elsewhere status " ] || fail "files left in the folder: $(ls -A "$work")"
echo "round trip passed"

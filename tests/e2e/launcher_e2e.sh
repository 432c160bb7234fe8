#!/usr/bin/env bash
# The desktop's launcher in a terminal (tmux): it starts the menu in
# $XDG_STATE_HOME/zelplay, or ~/.local/state/zelplay when that is unset or
# relative, makes that folder (private to the user) when missing, and
# leaves the folder it was started from alone. Where that folder cannot be
# made it falls back to ~/.cache/zelplay; where no folder will do, the menu
# still starts and says on the screen that the disk is not ready. Exit 77
# (skipped) without tmux.
set -eu

launcher=${1:?usage: launcher_e2e.sh LAUNCHER}
[ -x "$launcher" ] || { echo "no launcher at $launcher"; exit 1; }
launcher=$(readlink -f "$launcher")
# $work, tm, fail, wait_for and finish.
source "$(dirname "$0")/lib/tmux.sh"

screen() { tm capture-pane -p | tr -d ' '; }

# Starts the launcher from $work/here with the given state variable (or
# none), waits for the menu, quits it with 4 and checks that the hand-off
# file the menu made is in the expected folder alone.
try() {
    state=$1 expected=$2
    rm -rf "$work/home" "$work/here" "$work/state" "$work/status"
    mkdir -p "$work/home" "$work/here"
    if [ "$state" = unset ]; then env=""; else env="XDG_STATE_HOME='$state'"; fi
    tm new-session -d -x 80 -y 30 -c "$work/here" \
        "env -u XDG_STATE_HOME HOME='$work/home' $env '$launcher'; echo \$? > '$work/status'; sleep 60"
    if ! wait_for -F "4..quit" "XDG_STATE_HOME=$state: the menu"; then
        tm_kill_server
        return
    fi
    tm send-keys 4
    i=0
    while [ ! -s "$work/status" ] && [ "$i" -le 150 ]; do i=$((i + 1)); sleep 0.1; done
    [ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "XDG_STATE_HOME=$state: the menu ended with $(cat "$work/status" 2>/dev/null)"
    [ -f "$expected/Zelplay.DAT" ] || fail "XDG_STATE_HOME=$state: no Zelplay.DAT in $expected"
    [ "$(stat -c %a "$expected")" = 700 ] || fail "XDG_STATE_HOME=$state: $expected is not private"
    [ -z "$(ls -A "$work/here")" ] || fail "XDG_STATE_HOME=$state: something was left in the starting folder"
    [ ! -e "$work/home/Zelplay.DAT" ] || fail "XDG_STATE_HOME=$state: Zelplay.DAT in the home folder"
    tm_kill_server
}

# The desktop entry's action ("Play full screen") passes its argument on
# to the menu: here one that the menu answers at once.
version=$(HOME="$work" "$launcher" --version) && echo "$version" | grep -qx 'zelpick [0-9.]*' \
    || fail "the launcher did not pass --version on: $version"
status=0
HOME="$work" "$launcher" --no-such-option 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "the launcher did not pass an unknown argument on: status $status"
rm -rf "$work/.local"

try unset "$work/home/.local/state/zelplay"
try "$work/state" "$work/state/zelplay"
try "relative/state" "$work/home/.local/state/zelplay"
# A state folder that cannot be made (no one can make folders in /proc).
try "/proc/no-state" "$work/home/.cache/zelplay"

# No folder at all: the menu on the screen all the same, with its message.
rm -rf "$work/status"
tm new-session -d -x 80 -y 30 -c "$work" \
  "env -u XDG_RUNTIME_DIR HOME=/proc/no-home XDG_STATE_HOME=/proc/no-state XDG_CACHE_HOME=/proc/no-cache \
   '$launcher' 2>'$work/err.txt'; echo \$? > '$work/status'; sleep 60"
wait_for "DisknotReady" "no folder at all: the menu's message on the screen"
grep -q "^zelplay: no folder to play in" "$work/err.txt" || fail "no folder at all: standard error was: $(cat "$work/err.txt")"
tm_kill_server

finish "launcher passed"

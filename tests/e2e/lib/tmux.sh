# A tmux server of the script's own, its socket in the work folder, so that
# tests running side by side never meet: tm runs a tmux command against it
# (a script may name another socket in tmux_socket for a fresh server).
# The server goes at the end. Exit status 77 (skipped) without tmux.

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
needs tmux
tmux_socket=$work/tmux.socket
# The panes' commands run under this bash, whoever runs the test: tmux takes
# its shell from SHELL, else from the user's entry, and a user such as
# nobody has a shell that runs nothing (and CI may leave SHELL unset). Bash
# runs a pane's one command in place of itself, so the program is the
# pane's own process or its child, as the tests look for it.
tm() { SHELL=$BASH tmux -S "$tmux_socket" -f /dev/null "$@"; }
# Ends the server and waits (up to 3 s) until its process has gone: a
# session started while it is still going down meets its closing socket
# ("server exited unexpectedly") instead of starting a new server.
tm_kill_server() {
    local pid i
    pid=$(tm display-message -p '#{pid}' 2>/dev/null) || return 0
    tm kill-server >/dev/null 2>&1 || true
    for i in $(seq 60); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.05; done
}
# A fresh server with one session (tmux new-session's arguments): the old
# server ended first, then a few tries while its socket may still answer.
tm_fresh_session() {
    tm_kill_server
    local try
    for ((try = 0; try < 20; try++)); do
        tm new-session "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "cannot start tmux"
    exit 1
}
# The server has gone (its last session ended): its screen shows no more.
screen_gone() { ! tm has-session 2>/dev/null; }
at_exit "tm kill-server"
# The panes' programs draw for a UTF-8 terminal whatever the locale of the
# machine running the tests (a CI container may have none, or C): the host
# writes ASCII alone under a locale that is not UTF-8. A test of such a
# locale names it on the program's own command line (LANG=C LC_ALL=C).
export LC_ALL=C.UTF-8

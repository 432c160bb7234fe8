# A tmux server of the script's own, its socket in the work folder, so that
# tests running side by side never meet: tm runs a tmux command against it.
# The server goes at the end. Exit status 77 (skipped) without tmux.

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
needs tmux
tm() { tmux -S "$work/tmux.socket" -f /dev/null "$@"; }
at_exit "tm kill-server"

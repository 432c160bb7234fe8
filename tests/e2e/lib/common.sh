# What every end-to-end script starts with: a private work folder ($work),
# removed at the end together with whatever the script started (at_exit),
# and the report of failures (report.sh). Sourced by bash scripts.

[ -z "${work:-}" ] || return 0
work=$(mktemp -d)
e2e_exit_steps=()
# Runs the command line (evaluated then, so it sees the variables as they
# are at the end) when the script ends, before the work folder goes; the
# step added last runs first.
at_exit() { e2e_exit_steps=("$1" "${e2e_exit_steps[@]}"); }
e2e_clean_up() {
  local step
  for step in "${e2e_exit_steps[@]}"; do eval "$step" >/dev/null 2>&1 || true; done
  rm -rf "$work"
}
trap e2e_clean_up EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Exit status 77 (skipped) unless the command is installed.
needs() {
  command -v "$1" >/dev/null 2>&1 || { echo "$1 is not installed: skipped"; exit 77; }
}

source "$(dirname "${BASH_SOURCE[0]}")/report.sh"

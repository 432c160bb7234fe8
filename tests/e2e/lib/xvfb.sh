# A virtual X display of the script's own: Xvfb picks a free display
# number and names it, so that tests running side by side never meet.
# start_xvfb exports DISPLAY for it (and no Wayland display), or ends the
# script with status 77 (skipped) without Xvfb; the server goes at the end.

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
xvfb=
start_xvfb() {
  needs Xvfb
  Xvfb -displayfd 3 -screen 0 "${1:-1600x1000x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  at_exit '[ -z "$xvfb" ] || { kill "$xvfb"; wait "$xvfb"; }'
  local i
  for ((i = 0; i < 200; i++)); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -1 "$work/display")"
  unset WAYLAND_DISPLAY
}

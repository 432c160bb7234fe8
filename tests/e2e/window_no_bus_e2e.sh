#!/usr/bin/env bash
# End-to-end test of the window on a desktop with no session bus (a bare X
# session: a private Xvfb, DBUS_SESSION_BUS_ADDRESS unset, no "bus" in
# XDG_RUNTIME_DIR), where the D-Bus library would launch a bus of its own
# through dbus-launch: the window opens, Esc ends the session, and no
# dbus-launch or dbus-daemon of this display is left behind (none started).
# The same with a bus named that the session must leave alone.
#
#   window_no_bus_e2e.sh PROBE_DIR
#
# Exit status 77 (skipped) without Xvfb, xdotool or dbus-launch (without it
# the library launches nothing anyway).
set -uo pipefail

probes=$(cd "$1" && pwd)
# $work, start_xvfb, fail and finish.
source "$(dirname "$0")/lib/xvfb.sh"
needs xdotool
needs dbus-launch
ls /usr/share/consolefonts/*-VGA16.psf.gz >/dev/null 2>&1 || { echo "no console fonts: skipped"; exit 77; }
screen() { :; }

start_xvfb 1024x768x24
mkdir -m 700 "$work/runtime"
# No audio device opens (no such driver), but the look for one is made.
export XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=none
unset DBUS_SESSION_BUS_ADDRESS

# The D-Bus processes that carry this display in their environment:
# launched from this test's session.
launched() {
  local p
  for p in $(pgrep -x 'dbus-daemon|dbus-launch'); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$p"
  done
}
at_exit 'for p in $(launched); do kill "$p"; done'

# Starts the probe as a desktop launcher does, with the environment given;
# Esc in its window once it is there; the session's status in $status.
session() {
  (cd "$work" && exec env "$@" setsid "$probes/zel_probe_a" </dev/null >/dev/null 2>"$work/err.txt") &
  local host=$! i window=
  for ((i = 0; i < 300; i++)); do
    window=$(xdotool search --onlyvisible --pid "$host" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { fail "no window"; kill -KILL "$host"; wait "$host"; status=none; return; }
  sleep 1  # the look for an audio device, whose SDL asks for a bus too
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key Escape
  for ((i = 0; i < 200; i++)); do kill -0 "$host" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$host" 2>/dev/null && { fail "the session did not end after Esc"; kill -KILL "$host"; }
  wait "$host"
  status=$?
}

echo "== no session bus: none launched"
session XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
[ "$status" = 0 ] || fail "the session ended with $status"
left=$(launched)
[ -z "$left" ] || fail "launched and left behind: $(for p in $left; do tr '\0' ' ' <"/proc/$p/cmdline"; echo; done)"

echo "== a bus named: the session's own is left alone"
# A bus of its own for this part, named as a desktop names it.
eval "$(dbus-launch --sh-syntax)"
at_exit "kill $DBUS_SESSION_BUS_PID"
session DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
[ "$status" = 0 ] || fail "the session with a bus ended with $status"

finish "no session bus launched"

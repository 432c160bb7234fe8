#!/usr/bin/env bash
# Starts the menu program in this terminal, or in a window where there is
# no terminal but a display. The game keeps its hand-off file, Zelplay.DAT,
# in the current directory.
#   play.sh check    says at once (status 1) when there is neither a
#                    terminal nor a display to play in, before make play
#                    builds anything
#   play.sh BIN_DIR  starts the menu from BIN_DIR
set -euo pipefail

if [ "${1:-}" = check ]; then
  # As the game chooses: a terminal on standard input and output, else a
  # display that DISPLAY or WAYLAND_DISPLAY names.
  { [ -t 0 ] && [ -t 1 ]; } || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] && exit 0
  echo "make play: there is neither a terminal nor a display to play in (standard input or" >&2
  echo "output is not a terminal, and neither DISPLAY nor WAYLAND_DISPLAY is set), so nothing" >&2
  echo "is built. Run make play in a terminal, or on a desktop." >&2
  exit 1
fi
bin=$(cd "$1" && pwd)
exec "$bin/zelpick"

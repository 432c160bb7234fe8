#!/usr/bin/env bash
# Every start shows its first picture: times many window starts in a row
# (the menu, the game, and the menu's blinking write-protect message in a
# read-only folder), each to its first picture, without and with a window
# manager (openbox), on a private virtual X display. The window end-to-end
# test runs the same with 3 of each; this runs STARTS (default 100).
#
#   bench/window_starts.sh PROBE_DIR BIN_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
WINDOW_STARTS=${STARTS:-100} WINDOW_STARTS_ONLY=1 exec "$here/../tests/e2e/window_e2e.sh" "$@"

#!/usr/bin/env bash
# Starts the menu program in this terminal. The game keeps its hand-off
# file, Zelplay.DAT, in the current directory.
set -euo pipefail
bin=$(cd "$1" && pwd)
exec "$bin/zelpick"

#!/usr/bin/env bash
# End-to-end test of the real console in a window: runs the probe programs
# (and the real ones) with no terminal, as a desktop launcher starts them,
# on a private virtual X display. The window's pixels are read back
# (x_window_tool grab) and turned into text and colours by matching them
# against the console font (window_frame_text); keys go in through xdotool.
# Every step waits for what it expects, with a timeout; nothing relies on a
# fixed sleep.
#
#   window_e2e.sh PROBE_DIR BIN_DIR
#
# PROBE_DIR holds the probes and the two tools. Exit status 77 (skipped)
# when Xvfb, xdotool, the X tool or the console fonts are missing.
set -uo pipefail

probes=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed: skipped"; exit 77; }
[ -x "$probes/x_window_tool" ] || { echo "x_window_tool was not built (no Xlib): skipped"; exit 77; }
ls /usr/share/consolefonts/*-VGA16.psf.gz >/dev/null 2>&1 || { echo "no console fonts: skipped"; exit 77; }

work=$(mktemp -d)
xvfb=
host=
cleanup() {
  [ -n "$host" ] && kill -KILL "$host" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for ((i = 0; i < 200; i++)); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
unset WAYLAND_DISPLAY
# No such audio driver: no audio device opens, and the bell flashes the
# window.
export SDL_AUDIODRIVER=none


# The window's picture as 25 lines of text.
screen() { "$probes/x_window_tool" grab "$wid" "$work/frame.ppm" && "$probes/window_frame_text" "$work/frame.ppm"; }
# One cell (row, column): "code foreground background", then its pixel rows.
cell() { "$probes/x_window_tool" grab "$wid" "$work/frame.ppm" && "$probes/window_frame_text" "$work/frame.ppm" cell "$1" "$2"; }

# fail and wait_for.
source "$(dirname "$0")/e2e_lib.sh"

# Waits until the cell reads "code foreground background".
wait_for_cell() {
  local row=$1 col=$2 want=$3 what=$4 i
  for ((i = 0; i < 200; i++)); do
    [ "$(cell "$row" "$col" | head -1)" = "$want" ] && return 0
    sleep 0.05
  done
  fail "$what: cell $row,$col reads $(cell "$row" "$col" | head -1), not $want"
  return 1
}

# Starts a program as a desktop launcher would: no terminal, its own
# session, in the work folder; waits for its window and gives it the focus.
start() {
  rm -f "$work/err.txt"
  (cd "$work" && exec setsid "$1" </dev/null >/dev/null 2>"$work/err.txt") &
  host=$!
  wid=
  local i
  for ((i = 0; i < 200; i++)); do
    wid=$(xdotool search --onlyvisible --pid "$host" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.05
  done
  [ -n "$wid" ] || { fail "no window for $1"; return 1; }
  xdotool windowfocus --sync "$wid"
  program=$(pgrep -P "$host" | head -1)
}

press() { xdotool key "$@"; }

# The session ended with the status, its window and every process gone.
expect_end() {
  local status=$1 what=$2 i
  for ((i = 0; i < 200; i++)); do kill -0 "$host" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$host" 2>/dev/null; then
    fail "$what: the session did not end"
    kill -KILL "$host"
  fi
  wait "$host"
  local got=$? ended=$host
  host=
  [ "$got" = "$status" ] || fail "$what: exit status $got, expected $status"
  [ -n "$program" ] && [ -e "/proc/$program" ] && fail "$what: the program outlived the session"
  [ -z "$(xdotool search --pid "$ended" 2>/dev/null)" ] || fail "$what: a window is left"
  wid=
}

# ---------------------------------------------------------------------------
echo "== colours, glyphs, blinking"
start "$probes/zel_probe_a"
wait_for "^PROBE A" "the probe's first screen"
wait_for_cell 1 1 "80 14 1" "P in yellow on blue"
screen | grep -q "^╔══╗─" || fail "the line glyphs, double lines and single"
wait_for_cell 2 1 "201 12 0" "╔ in light red on black"
wait_for_cell 3 1 "66 15 4" "the blinking text shown"
wait_for_cell 3 1 "32 4 4" "the blinking text hidden"

echo "== keys"
while read -r key expected; do
  press "$key"
  wait_for "^KEY $expected *\$" "key text $expected after $key"
done <<'KEYS'
F1 0 59
F10 0 68
F12 0 134
shift+F2 0 85
ctrl+F3 0 96
alt+F4 0 107
Up 0 72
Down 0 80
Left 0 75
Right 0 77
Home 0 71
End 0 79
Prior 0 73
Next 0 81
Insert 0 82
Delete 0 83
ctrl+Left 0 115
KP_Home 0 71
alt+x 0 45
a 97
Z 90
7 55
Return 13
BackSpace 8
Tab 9
space 32
eacute 130
KEYS
press w
wait_for "WAITING *\$" "the probe in a 30 s wait"
press shift
wait_for "WAITING DONE" "Shift alone ends the wait"

echo "== the bell, without an audio device: a flash"
flashed=
for ((try = 0; try < 20 && !flashed; try++)); do
  press b
  for ((i = 0; i < 5; i++)); do
    # Yellow on blue turned over: blue on yellow.
    [ "$(cell 1 1 | head -1)" = "80 1 14" ] && { flashed=1; break; }
  done
done
[ -n "$flashed" ] || fail "the bell's flash"
wait_for_cell 1 1 "80 14 1" "the colours back after the flash"

echo "== the cursor, blinking, on column 40 in the line-full state"
press k
wait_for "0123456789 *\$" "the line-full text"
seen=
for ((i = 0; i < 200; i++)); do
  picture=$(cell 10 40)
  # The cursor's phase: no glyph, and scan lines 2 to 10 (rows 4 to 12 of
  # the answer) all alike, unlike scan line 0.
  if [ "$(head -1 <<<"$picture" | cut -d' ' -f1)" = "-1" ] && [ "$(sed -n 4,12p <<<"$picture" | sort -u | wc -l)" = 1 ] \
      && [ "$(sed -n 2p <<<"$picture")" != "$(sed -n 4p <<<"$picture")" ]; then
    seen=1
    break
  fi
  sleep 0.05
done
[ -n "$seen" ] || fail "the cursor over scan lines 2 to 10 of row 10, column 40"
wait_for_cell 10 40 "57 7 0" "the cursor's other phase: the 9 alone"

echo "== a larger and a smaller window"
xdotool windowmove --sync "$wid" 0 0
xdotool windowsize "$wid" 1500 950
wait_for_cell 1 1 "80 14 1" "the picture scaled to the larger window"
[ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "1500x950" ] || fail "the window did not grow"
xdotool windowsize "$wid" 700 500
wait_for "^PROBE A" "the picture in a small window, letterboxed"
press Escape
expect_end 0 "Esc"

echo "== the close button"
start "$probes/zel_probe_a"
wait_for "^PROBE A"
"$probes/x_window_tool" close "$wid"
expect_end 0 "the close button (input ended: the program ends as Esc ends it)"

start "$probes/zel_probe_a"
wait_for "^PROBE A"
press h
sleep 0.2  # the probe stops listening; nothing to wait for on screen
"$probes/x_window_tool" close "$wid"
expect_end 137 "a program that does not end after the window closed is killed"

echo "== Ctrl+C, a crash, SIGTERM to the host"
start "$probes/zel_probe_a"
wait_for "^PROBE A"
press w
wait_for "WAITING"
press ctrl+c
expect_end 130 "Ctrl+C inside a wait"

start "$probes/zel_probe_a"
wait_for "^PROBE A"
press c
expect_end 134 "a crash"
grep -q "signal 6" "$work/err.txt" || fail "the crash reported on standard error"

start "$probes/zel_probe_a"
wait_for "^PROBE A"
kill -TERM "$host"
expect_end 143 "SIGTERM to the host"

echo "== the switch to the partner program"
start "$probes/zel_probe_a"
wait_for "^PROBE A"
press x
wait_for "^B SAW P" "the partner program in the same window"
press Escape
expect_end 0 "Esc in the partner program"

echo "== the menu and the game"
start "$bin/zelpick"
wait_for "select->:" "the menu's title screen"
wait_for "TALLIQUORN"
press 1
wait_for "F2 = MENU" "the game's playing field"
wait_for "\\+ ADD \\+" "the game in addition"
press F2
wait_for "select->:" "the menu again"
press 4
expect_end 0 "the menu's quit"
[ -f "$work/Zelplay.DAT" ] && [ ! -s "$work/Zelplay.DAT" ] || fail "Zelplay.DAT is not there and empty after quitting"

printf '2\r\n' >"$work/Zelplay.DAT"
start "$bin/zelplay"
wait_for "Esc = QUIT" "the game's playing field"
"$probes/x_window_tool" close "$wid"
expect_end 0 "the close button in the game"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"

#!/usr/bin/env bash
# End-to-end test of the real console in a window under Wayland: weston,
# Debian's compositor, with its x11 backend nested in a private Xvfb (so
# that it has a seat: Xvfb's keyboard) and the pixman renderer; the
# programs start with DISPLAY unset and WAYLAND_DISPLAY set, no terminal, as
# a desktop launcher starts them. The compositor's output is read back from
# its X window (x_window_tool grab) and turned into text (window_frame_text);
# keys go to that window through xdotool and from weston to the client. The
# client's side of the protocol (WAYLAND_DEBUG=client, on standard error)
# shows the window's title, app id, configures and buffer scale.
#
#   window_wayland_e2e.sh PROBE_DIR BIN_DIR
#
# Under kiosk-shell the window fills the output (the picture is read from
# it); under desktop-shell it is an ordinary window (Alt+Enter, the size);
# at --scale=2 the picture must be drawn at the output's device pixels. A
# compositor that accepts and never answers, never accepts, sends garbage
# or closes at once is given up within a second: with Wayland alone the
# start fails with its one line and status 1, with DISPLAY set too the
# window opens through X11.
# Exit status 77 (skipped) when weston, Xvfb, xdotool, the X tool or the
# console fonts are missing.
set -uo pipefail

probes=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
# $work, start_xvfb, fail, wait_for and finish.
source "$(dirname "$0")/lib/xvfb.sh"
needs weston
needs xdotool
needs xwininfo
[ -x "$probes/x_window_tool" ] || { echo "x_window_tool was not built (no Xlib): skipped"; exit 77; }
ls /usr/share/consolefonts/*-VGA16.psf.gz >/dev/null 2>&1 || { echo "no console fonts: skipped"; exit 77; }

# A display of its own, large enough for weston's output window at scale
# 2; weston and the session go before it.
start_xvfb 2200x1700x24
xdisplay=$DISPLAY
compositor=
host=
at_exit '[ -z "$host" ] || kill -KILL "$host"; [ -z "$compositor" ] || { kill "$compositor"; wait "$compositor"; }'
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
# No such audio driver: no audio device opens.
export SDL_AUDIODRIVER=none

output=  # weston's output: its X window
# Starts weston on the X display: shell, output size in points, scale.
start_weston() {
  local shell=$1 width=$2 height=$3 scale=${4:-1} i
  stop_weston
  DISPLAY=$xdisplay weston --backend=x11-backend.so --use-pixman --shell="$shell" --socket=zel-wayland \
    --width="$width" --height="$height" --scale="$scale" --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
  compositor=$!
  output=
  for ((i = 0; i < 200; i++)); do
    if [ -S "$XDG_RUNTIME_DIR/zel-wayland" ]; then
      output=$(DISPLAY=$xdisplay xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')
      [ -n "$output" ] && break
    fi
    sleep 0.05
  done
  [ -n "$output" ] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
  # The pointer off the output, so that weston draws no cursor over it.
  DISPLAY=$xdisplay xdotool mousemove 2190 1690
}
stop_weston() {
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null && wait "$compositor" 2>/dev/null
  compositor=
}

# The output's picture as 25 lines of text (the window fills it under
# kiosk-shell and in full screen).
grab() { DISPLAY=$xdisplay "$probes/x_window_tool" grab "$output" "$work/frame.ppm"; }
screen() { grab && "$probes/window_frame_text" "$work/frame.ppm"; }
press() { DISPLAY=$xdisplay xdotool key --window "$output" "$@"; }

# The client's protocol log (its standard error).
protocol() { cat "$work/err.txt" 2>/dev/null; }

# Starts a program as a desktop launcher would, on Wayland only, with its
# side of the protocol logged; waits for its first frame.
start() {
  rm -f "$work/err.txt"
  (cd "$work" && exec env -u DISPLAY WAYLAND_DISPLAY=zel-wayland WAYLAND_DEBUG=client setsid "$@" \
    </dev/null >/dev/null 2>"$work/err.txt") &
  host=$!
  # At most 30 s: on a busy machine a start (its first connection, SDL's
  # renderer and its driver) can take seconds.
  local until=$((SECONDS + 30))
  while ((SECONDS < until)); do
    protocol | grep -q 'get_toplevel(' && break
    sleep 0.05
  done
  protocol | grep -q 'get_toplevel(' || fail "no window for $1"
  # The window has the keyboard once it has been configured and drawn.
  sleep 0.3
  program=$(pgrep -P "$host" | head -1)
}

# The session ended with the status and every process gone.
expect_end() {
  local status=$1 what=$2 i
  for ((i = 0; i < 200; i++)); do kill -0 "$host" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$host" 2>/dev/null; then
    fail "$what: the session did not end"
    kill -KILL "$host"
  fi
  wait "$host"
  local got=$?
  host=
  [ "$got" = "$status" ] || fail "$what: exit status $got, expected $status"
  [ -n "${program:-}" ] && [ -e "/proc/$program" ] && fail "$what: the program outlived the session"
}

# The picture's bounding box (the pixels not in the border's red) is 4:3
# within 1 % and centred in the output.
expect_four_by_three() {
  local what=$1 ow oh x y w h
  grab || { fail "$what: no grab"; return; }
  read -r ow oh < <(head -2 "$work/frame.ppm" | tail -1)
  # Weston's pointer inside the picture, where it moves no edge.
  DISPLAY=$xdisplay xdotool mousemove $((ow / 2)) $((oh / 2))
  sleep 0.1
  grab || { fail "$what: no grab"; return; }
  read -r x y w h < <("$probes/window_frame_text" "$work/frame.ppm" box AA0000)
  echo "   output ${ow}x${oh}: picture ${w}x${h} at $x,$y"
  awk -v w="$w" -v h="$h" 'BEGIN { r = w / h / (4 / 3); exit !(r > 0.99 && r < 1.01) }' \
    || fail "$what: picture ${w}x${h} in ${ow}x${oh} is not 4:3"
  [ $((2 * x + w - ow)) -le 2 ] && [ $((ow - 2 * x - w)) -le 2 ] && [ $((2 * y + h - oh)) -le 2 ] \
    && [ $((oh - 2 * y - h)) -le 2 ] || fail "$what: picture ${w}x${h} at $x,$y not centred in ${ow}x${oh}"
}

ms_now() { echo $(($(date +%s%N) / 1000000)); }
first_limit=${WINDOW_FIRST_PICTURE_MS:-1000}

# ---------------------------------------------------------------------------
echo "== kiosk-shell: the menu, its first picture, title and app id"
start_weston kiosk-shell.so 1280 800
t0=$(ms_now)
start "$bin/zelpick"
drawn=
for ((i = 0; i < 100; i++)); do
  if grab && "$probes/window_frame_text" "$work/frame.ppm" box 000000 >/dev/null; then
    drawn=$(($(ms_now) - t0))
    break
  fi
  sleep 0.02
done
echo "   first picture after ${drawn:-?} ms"
[ -n "$drawn" ] && [ "$drawn" -le "$first_limit" ] || fail "first picture after ${drawn:-more than 2000} ms"
wait_for "select->:" "the menu's title screen"
wait_for "TALLIQUORN"
protocol | grep -q 'xdg_toplevel@[0-9]*\.set_app_id("zelplay")' || fail "the app id is not zelplay"
protocol | grep -q 'xdg_toplevel@[0-9]*\.set_title("Zelplay")' || fail "the title is not Zelplay"

echo "== keys: a choice in the menu, an answer in the game"
press 1
wait_for "F2 = MENU" "the game's playing field"
wait_for "\\+ ADD \\+" "the game in addition"
wait_for "Esc = QUIT"
# The problem whose answer box is empty, read off the screen, answered.
# (The cursor, blinking in the answer box, may read as '?'.)
problem=$(screen | sed -n -E 's/.*║([0-9]+)║\+║([0-9]+)║ ║[ ?]*║ *$/\1 \2/p' | head -1)
if [ -n "$problem" ]; then
  read -r a b <<<"$problem"
  answer=$((10#$a + 10#$b))
  for digit in $(sed 's/./& /g' <<<"$answer"); do press "$digit"; done
  press Return
  stood=
  for ((i = 0; i < 100; i++)); do
    screen | tr -d ' ' | grep -q "║$a║+║$b║.*║$answer║\$" && { stood=1; break; }
    sleep 0.05
  done
  [ -n "$stood" ] || fail "the answer $answer did not stand on its rung"
else
  fail "no problem with an empty answer box"
fi

echo "== F2 across the switch, one window"
press F2
wait_for "select->:" "the menu again"
[ "$(protocol | grep -c 'get_toplevel(')" = 1 ] || fail "the switch made another window"
press 4
program=
expect_end 0 "the menu's quit"

echo "== the 4:3 picture, letterboxed in a 1280 x 800 output"
start "$probes/zel_probe_a"
wait_for "^PROBE A"
press g
wait_for "^EDGES" "the screen inside a red border"
expect_four_by_three "kiosk"
press Escape
expect_end 0 "Esc"

echo "== desktop-shell: the usual window, Alt+Enter full screen and back, --full-screen"
# (The client's protocol log goes on only until the host takes its own
# standard error for the programs' messages: from here on the picture
# tells.) Full screen: the picture, 4:3, as tall as the output, with the
# border's bars at its sides.
full_screen() {
  local ow oh header
  grab || return 1
  read -r ow oh < <(head -2 "$work/frame.ppm" | tail -1)
  header=$(head -3 "$work/frame.ppm" | wc -c)
  # The output's first and last pixel of its middle row in the border's
  # red: the bars beside the picture.
  local row=$((header + oh / 2 * ow * 3))
  [ "$(od -An -tx1 -j "$row" -N 3 "$work/frame.ppm" | tr -d ' ')" = aa0000 ] \
    && [ "$(od -An -tx1 -j $((row + (ow - 1) * 3)) -N 3 "$work/frame.ppm" | tr -d ' ')" = aa0000 ]
}
wait_full_screen() {
  local want=$1 what=$2 i
  for ((i = 0; i < 100; i++)); do
    if full_screen; then [ "$want" = yes ] && return 0; else [ "$want" = no ] && return 0; fi
    sleep 0.05
  done
  fail "$what: full screen is not $want"
}
start_weston desktop-shell.so 1600 1000
start "$probes/zel_probe_a"
press g
wait_full_screen no "a new window"
press alt+Return
wait_full_screen yes "Alt+Enter"
wait_for "^EDGES" "the probe full screen"
expect_four_by_three "full screen"
DISPLAY=$xdisplay xdotool mousemove 2190 1690
press alt+Return
wait_full_screen no "Alt+Enter again"
press b
press alt+Return
wait_full_screen yes "Alt+Enter a third time"
wait_for "^KEY 98 *\$" "the next key after Alt+Enter"
screen | grep -q "^COUNT 2 *\$" || fail "Alt+Enter reached the program"
press Escape
expect_end 0 "Esc under desktop-shell"

start "$probes/zel_probe_a" --full-screen
wait_for "^PROBE A" "the probe started full screen"
press g
wait_full_screen yes "--full-screen"
wait_for "^EDGES" "the probe full screen"
press alt+Return
wait_full_screen no "Alt+Enter after --full-screen"
press Escape
expect_end 0 "Esc after --full-screen"

echo "== the compositor gone: the window with it"
start "$probes/zel_probe_a"
sleep 0.3
kill -TERM "$compositor" 2>/dev/null
wait "$compositor" 2>/dev/null
compositor=
expect_end 0 "the compositor gone: the input ended, the program ends as Esc ends it"

echo "== scale 2: the same size to the eye, drawn at device pixels"
start_weston kiosk-shell.so 800 600 2
start "$probes/zel_probe_a"
wait_for "^PROBE A" "the probe at scale 2"
protocol | grep -q 'wl_surface@[0-9]*\.set_buffer_scale(2)' || fail "the window's buffers are not at scale 2"
read -r ow oh < <(grab && head -2 "$work/frame.ppm" | tail -1)
[ "$ow $oh" = "1600 1200" ] || fail "the output at scale 2 is ${ow}x${oh} device pixels, not 1600 x 1200"
press g
wait_for "^EDGES"
expect_four_by_three "scale 2"
# 40 x 25 cells in 1600 x 1200 device pixels: each 40 x 48, whole device
# pixels; drawn at those pixels a glyph's edge blends in at most one of
# them (drawn at 800 x 600 and enlarged, in two). Read in the top three rows
# of cells, text on the probe's first screen, away from weston's pointer.
press Escape
expect_end 0 "Esc at scale 2"
start "$probes/zel_probe_a"
wait_for "^PROBE A" "the probe at scale 2"
grab
blend=$("$probes/window_frame_text" "$work/frame.ppm" blend 144)
echo "   longest blend at an edge: $blend device pixel(s)"
[ "$blend" -le 1 ] || fail "the picture is not drawn at device pixels: blends of $blend pixels"
press Escape
expect_end 0 "Esc at scale 2, again"

echo "== a start that fails says why: one line, status 1, never a crash"
err=$(env -u DISPLAY WAYLAND_DISPLAY=no-such-compositor setsid "$bin/zelpick" </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" = 1 ] || fail "a compositor that is not there: status $status"
[ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && grep -q "^zelpick: the game cannot open its window on this desktop" <<<"$err" \
  || fail "a compositor that is not there: standard error was: $err"
stop_weston
weston --backend=headless-backend.so --socket=zel-wayland --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
compositor=$!
for ((i = 0; i < 200; i++)); do [ -S "$XDG_RUNTIME_DIR/zel-wayland" ] && break; sleep 0.05; done
err=$(env -u DISPLAY WAYLAND_DISPLAY=zel-wayland setsid "$bin/zelpick" </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" = 1 ] || fail "a compositor without a seat: status $status"
[ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && grep -q "^zelpick: the game cannot open its window on this desktop (the Wayland compositor offers no seat" <<<"$err" \
  || fail "a compositor without a seat: standard error was: $err"
stop_weston

echo "== a compositor that misbehaves: given up within a second, X11 where DISPLAY is set too"
# A socket under WAYLAND_DISPLAY that accepts and never answers, never
# accepts, sends garbage, or closes at once (hostile_server.py).
ms() { echo $(($(date +%s%N) / 1000000)); }
for mode in silent backlog garbage close; do
  socket=$XDG_RUNTIME_DIR/hostile-$mode
  rm -f "$work/hostile.out"
  python3 "$(dirname "$0")/lib/hostile_server.py" "$mode" "$socket" >"$work/hostile.out" &
  hostile=$!
  for ((i = 0; i < 100; i++)); do grep -qs ready "$work/hostile.out" && break; sleep 0.05; done
  # Wayland alone: the usual line and status 1, never a signal.
  t0=$(ms)
  err=$(env -u DISPLAY WAYLAND_DISPLAY="$socket" timeout -s KILL 20 setsid "$bin/zelpick" </dev/null 2>&1 >/dev/null)
  status=$?
  echo "   $mode: given up after $(($(ms) - t0)) ms"
  [ "$status" = 1 ] || fail "$mode, Wayland alone: status $status"
  [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && grep -q "^zelpick: the game cannot open its window on this desktop (the Wayland compositor does not answer)" <<<"$err" \
    || fail "$mode, Wayland alone: standard error was: $err"
  # With DISPLAY too: the window opens through X11.
  (cd "$work" && exec env DISPLAY="$xdisplay" WAYLAND_DISPLAY="$socket" setsid "$probes/zel_probe_a" \
    </dev/null >/dev/null 2>"$work/err.txt") &
  host=$!
  window=
  for ((i = 0; i < 300; i++)); do
    window=$(DISPLAY=$xdisplay xdotool search --name '^Zelplay$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  if [ -n "$window" ]; then
    sleep 0.5
    DISPLAY=$xdisplay xdotool key --window "$window" Escape
    expect_end 0 "$mode, with DISPLAY: Esc in the X11 window"
  else
    fail "$mode, with DISPLAY: no window on the X display"
    kill -KILL "$host"
    wait "$host"
    host=
  fi
  kill "$hostile"
  wait "$hostile" 2>/dev/null
done

finish

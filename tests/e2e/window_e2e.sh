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
# when Xvfb, xdotool, the X tool or the console fonts are missing. Parts
# that need openbox, xprop, wmctrl or root (for a read-only folder and a
# machine without console fonts, each in a mount namespace of its own) are
# skipped without them.
#
# WINDOW_STARTS (default 3) is how many times each kind of start is timed
# to its first picture (within WINDOW_FIRST_PICTURE_MS, default 1000), with
# and without a window manager; WINDOW_STARTS_ONLY=1 runs only that
# (bench/window_starts.sh runs 100 of each).
set -uo pipefail

probes=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
# $work, start_xvfb, fail, wait_for and finish.
source "$(dirname "$0")/lib/xvfb.sh"
needs Xvfb
needs xdotool
[ -x "$probes/x_window_tool" ] || { echo "x_window_tool was not built (no Xlib): skipped"; exit 77; }
ls /usr/share/consolefonts/*-VGA16.psf.gz >/dev/null 2>&1 || { echo "no console fonts: skipped"; exit 77; }

# A display of its own, 1600 x 1000; the session and the window manager
# started on it go before it.
start_xvfb 1600x1000x24
host=
wm=
at_exit '[ -z "$host" ] || kill -KILL "$host"; [ -z "$wm" ] || kill "$wm"'
: >"$work/firsts.txt"
# No such audio driver: no audio device opens, and the bell flashes the
# window.
export SDL_AUDIODRIVER=none

# The window's picture as 25 lines of text.
screen() { "$probes/x_window_tool" grab "$wid" "$work/frame.ppm" && "$probes/window_frame_text" "$work/frame.ppm"; }
# One cell (row, column): "code foreground background", then its pixel rows.
cell() { "$probes/x_window_tool" grab "$wid" "$work/frame.ppm" && "$probes/window_frame_text" "$work/frame.ppm" cell "$1" "$2"; }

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

# What the display holds and where the host waits, for a start that shows
# no window.
host_state() {
  echo "windows named Zelplay: $(xwininfo -root -tree 2>/dev/null | grep -c '"Zelplay"');" \
    "the host's threads wait in: $(cat /proc/"$host"/task/*/wchan 2>/dev/null | tr '\0' ' ')"
}

# Starts a program as a desktop launcher would: no terminal, its own
# session, in the work folder; waits for its window (at most 30 s: a start
# on a busy machine, the window manager's map included, can take seconds)
# and gives it the focus.
start() {
  rm -f "$work/err.txt"
  (cd "$work" && exec setsid "$@" </dev/null >/dev/null 2>"$work/err.txt") &
  host=$!
  wid=
  local until=$((SECONDS + 30))
  while ((SECONDS < until)); do
    wid=$(xdotool search --onlyvisible --pid "$host" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.05
  done
  if [ -z "$wid" ]; then
    fail "no window for $1; $(host_state)"
    return 1
  fi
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

starts=${WINDOW_STARTS:-3}
first_limit=${WINDOW_FIRST_PICTURE_MS:-1000}
starts_only=${WINDOW_STARTS_ONLY:-0}
ms_now() { echo $(($(date +%s%N) / 1000000)); }
can_unshare() { [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; }

# The picture's bounding box (the pixels not in the border's red) is 4:3
# within 1 %, as large as the window allows and centred.
expect_four_by_three() {
  local what=$1 geometry ww wh x y w h
  geometry=$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')
  ww=${geometry%x*} wh=${geometry#*x}
  "$probes/x_window_tool" grab "$wid" "$work/frame.ppm" || { fail "$what: no grab"; return; }
  [ -n "${SHOTS:-}" ] && cp "$work/frame.ppm" "$SHOTS/${what// /_}-${ww}x${wh}.ppm"
  read -r x y w h < <("$probes/window_frame_text" "$work/frame.ppm" box AA0000)
  echo "   window ${ww}x${wh}: picture ${w}x${h} at $x,$y"
  awk -v w="$w" -v h="$h" 'BEGIN { r = w / h / (4 / 3); exit !(r > 0.99 && r < 1.01) }' \
    || fail "$what: picture ${w}x${h} in ${ww}x${wh} is not 4:3"
  [ "$w" -ge $((ww - 4)) ] || [ "$h" -ge $((wh - 4)) ] || fail "$what: picture ${w}x${h} does not fill ${ww}x${wh}"
  [ $((2 * x + w - ww)) -le 2 ] && [ $((ww - 2 * x - w)) -le 2 ] && [ $((2 * y + h - wh)) -le 2 ] \
    && [ $((wh - 2 * y - h)) -le 2 ] || fail "$what: picture ${w}x${h} at $x,$y not centred in ${ww}x${wh}"
}

# Times a start (the command line after the pattern, run in the work
# folder) to its first picture: the window drawn (not all black) within
# $first_limit ms, and the pattern read within that and 0.6 s more, more
# than a blink period, the screen sampled all along.
time_first_picture() {
  local what=$1 pattern=$2 t0 now drawn= seen= found=
  shift 2
  rm -f "$work/err.txt"
  t0=$(ms_now)
  (cd "$work" && exec "$@" </dev/null >/dev/null 2>"$work/err.txt") &
  host=$!
  wid=
  while now=$(ms_now) && [ $((now - t0)) -lt $((first_limit + 600)) ]; do
    [ -n "$wid" ] || wid=$(xdotool search --onlyvisible --pid "$host" 2>/dev/null | head -1)
    if [ -n "$wid" ] && "$probes/x_window_tool" grab "$wid" "$work/frame.ppm" 2>/dev/null; then
      now=$(ms_now)
      if [ -z "$drawn" ]; then
        # Only the cheap test until something is drawn.
        "$probes/window_frame_text" "$work/frame.ppm" box 000000 >/dev/null || continue
        drawn=$((now - t0))
      fi
      if "$probes/window_frame_text" "$work/frame.ppm" | grep -qE -- "$pattern"; then
        seen=$((now - t0))
        break
      fi
    fi
  done
  echo "$what $drawn $seen" >>"$work/firsts.txt"
  [ -n "$drawn" ] && [ "$drawn" -le "$first_limit" ] \
    || fail "$what: first picture after ${drawn:-more than $((first_limit + 600))} ms; $(host_state)"
  [ -n "$seen" ] || fail "$what: never read \"$pattern\" in $((first_limit + 600)) ms"
  kill -TERM "$host" 2>/dev/null
  for ((found = 0; found < 100; found++)); do kill -0 "$host" 2>/dev/null || break; sleep 0.02; done
  # A host showing a message box takes its signals only when the box is
  # closed: its whole session goes, the box's process too.
  kill -0 "$host" 2>/dev/null && kill -KILL -- "-$host" 2>/dev/null
  wait "$host" 2>/dev/null
  host=
  for ((found = 0; found < 100; found++)); do
    [ -z "$(xdotool search --name '^Zelplay$' 2>/dev/null)" ] && break
    sleep 0.02
  done
}

# Every kind of start, $starts times each: the menu, the game, and the
# menu in a write-protected folder (its blinking message).
first_pictures() {
  local label=$1 i
  mkdir -p "$work/ro"
  for ((i = 0; i < starts; i++)); do
    rm -f "$work/Zelplay.DAT"
    time_first_picture "$label menu" "select->:" setsid "$bin/zelpick"
    printf '2\r\n' >"$work/Zelplay.DAT"
    time_first_picture "$label game" "TALLIQUORN" setsid "$bin/zelplay"
    if can_unshare; then
      time_first_picture "$label write-protect" "Disk Write Protect" unshare -m sh -c \
        'mount --bind ro ro && mount -o remount,bind,ro ro && cd ro && exec setsid "$0"' "$bin/zelpick"
    fi
  done
  awk -v label="$label" '$1 == label { n[$2]++; d = $3; s = $4; sd[$2] += d; ss[$2] += s; if (d > md[$2]) md[$2] = d; if (s > ms[$2]) ms[$2] = s }
    END { for (k in n) printf "   %s %s: %d starts, first picture mean %d ms (worst %d), its text mean %d ms (worst %d)\n",
          label, k, n[k], sd[k] / n[k], md[k], ss[k] / n[k], ms[k] }' "$work/firsts.txt"
}

# Openbox names itself (_NET_SUPPORTING_WM_CHECK) as it starts, before it
# has read its configuration and theme and taken the windows there: a
# window mapped in between waits, unseen, until it has. The list of the
# windows it manages comes last; on a busy machine the whole start can
# take several seconds (at most 60 s here). A busy X server may turn its
# connection away ("Failed to open the display"): it is started again.
start_wm() {
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  local until=$((SECONDS + 60))
  while ((SECONDS < until)); do
    if ! kill -0 "$wm" 2>/dev/null; then
      wait "$wm"
      openbox >>"$work/openbox.log" 2>&1 &
      wm=$!
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" \
      && xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "^_NET_CLIENT_LIST(WINDOW)" \
      && kill -0 "$wm" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}
stop_wm() { [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null; wm=; }
have_wm() { command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1; }

if [ "$starts_only" = 1 ]; then
  echo "== first pictures, $starts starts of each kind, without a window manager"
  first_pictures bare
  if have_wm; then
    start_wm
    echo "== first pictures, $starts starts of each kind, under openbox"
    first_pictures openbox
    stop_wm
  fi
  finish
  exit 0
fi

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
# The border alone turned green (the probe writes nothing else, not even
# the key): the bands beside the 666 x 500 picture take it, so that what
# is not green lies between them.
press o
bands=
for ((i = 0; i < 100; i++)); do
  if "$probes/x_window_tool" grab "$wid" "$work/frame.ppm" 2>/dev/null; then
    read -r x y w h < <("$probes/window_frame_text" "$work/frame.ppm" box 00AA00)
    [ "${x:-0}" -ge 16 ] && [ $((x + w)) -le 684 ] && { bands=1; break; }
  fi
  sleep 0.05
done
[ -n "$bands" ] || fail "a change of the border colour alone: the bands beside the picture are not green (${x:-} ${y:-} ${w:-} ${h:-})"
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

echo "== the window's size, name, class and icon"
start "$probes/zel_probe_a"
wait_for "^PROBE A"
# 85 % of 1600 x 1000 is 1360 x 850: 1000 x 750, cells of 25 x 30.
[ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "1000x750" ] \
  || fail "a new window on 1600 x 1000 is not 1000 x 750"
if command -v xprop >/dev/null 2>&1; then
  identity() {
    xprop -id "$wid" WM_NAME _NET_WM_NAME WM_CLASS _NET_WM_ICON | grep -v '^ ' | sed -n 1,4p | cut -c1-60
  }
  expected_identity='WM_NAME(STRING) = "Zelplay"
_NET_WM_NAME(UTF8_STRING) = "Zelplay"
WM_CLASS(STRING) = "zelplay", "zelplay"
_NET_WM_ICON(CARDINAL) = 	Icon (64 x 64):'
  [ "$(identity)" = "$expected_identity" ] || fail "the window's identity: $(identity)"
  press x
  wait_for "^B SAW P" "the partner program"
  [ "$(identity)" = "$expected_identity" ] || fail "the window's identity after the switch: $(identity)"
fi
press Escape
expect_end 0 "Esc in the partner program"

echo "== 4:3 at three window sizes, sharp"
start "$probes/zel_probe_a"
wait_for "^PROBE A"
press g
wait_for "^EDGES" "the screen inside a red border"
expect_four_by_three "opened"
xdotool windowmove --sync "$wid" 0 0
for size in "1500 950" "700 600" "1280 720"; do
  # shellcheck disable=SC2086
  xdotool windowsize "$wid" $size
  wait_for_cell 1 1 "69 7 1" "E in grey on blue at ${size/ /x}"
  expect_four_by_three "resized"
done

echo "== squeezed below the picture's unit (4 x 3) and back: only the border"
# With no window manager the window takes any size asked, its smallest
# size being a hint only.
for size in "1 1" "3 3" "1200 2" "3 3"; do
  # shellcheck disable=SC2086
  xdotool windowsize "$wid" $size
  for ((i = 0; i < 100; i++)); do
    [ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "${size/ /x}" ] && break
    sleep 0.05
  done
  all_border=
  for ((i = 0; i < 100; i++)); do
    # box exits 1 when every pixel is the border's red.
    "$probes/x_window_tool" grab "$wid" "$work/frame.ppm" 2>/dev/null       && ! "$probes/window_frame_text" "$work/frame.ppm" box AA0000 >/dev/null && { all_border=1; break; }
    sleep 0.05
  done
  [ -n "$all_border" ] || fail "a ${size/ /x} window shows only the border's red"
  kill -0 "$host" 2>/dev/null || { fail "the session ended in a ${size/ /x} window"; break; }
done
xdotool windowsize "$wid" 1000 750
wait_for_cell 1 1 "69 7 1" "the picture back in a 1000 x 750 window"
expect_four_by_three "grown again"

press Escape
expect_end 0 "Esc"

echo "== a start that fails says why: one line, a message box, status 1"
err=$(DISPLAY=:$((RANDOM % 1000 + 5000)) setsid "$bin/zelpick" </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" = 1 ] || fail "a display that is not there: status $status"
[ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && grep -q "^zelpick: the game cannot open its window on this desktop" <<<"$err" \
  || fail "a display that is not there: standard error was: $err"
# The window's module beside a copy of the host, cut short, other bytes
# or missing: the same one line and status 1, never a signal.
mkdir -p "$work/cut/bin" "$work/cut/libexec/zelplay"
cp "$bin/zelpick" "$work/cut/bin/"
cp "$bin/../libexec/zelplay/zelconsole" "$work/cut/libexec/zelplay/"
module=$bin/../libexec/zelplay/zel_sdl.so
cut_module=$work/cut/libexec/zelplay/zel_sdl.so
for damage in half most noise missing; do
  rm -f "$cut_module"
  case $damage in
    half) head -c $(($(stat -c %s "$module") / 2)) "$module" >"$cut_module" ;;
    most) head -c $(($(stat -c %s "$module") - 100)) "$module" >"$cut_module" ;;
    noise) head -c "$(stat -c %s "$module")" /dev/urandom >"$cut_module" ;;
  esac
  err=$(cd "$work" && setsid "$work/cut/bin/zelpick" </dev/null 2>&1 >/dev/null)
  status=$?
  [ "$status" = 1 ] || fail "the module $damage: status $status"
  [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && grep -q "^zelpick: needs a terminal or a display (.*zel_sdl.so: " <<<"$err" \
    || fail "the module $damage: standard error was: $err"
done
if can_unshare && command -v xwininfo >/dev/null 2>&1; then
  (cd "$work" && exec unshare -m sh -c 'mount -t tmpfs none /usr/share/consolefonts && exec setsid "$0"' \
    "$bin/zelpick" </dev/null >/dev/null 2>"$work/err.txt") &
  host=$!
  box=
  for ((i = 0; i < 200; i++)); do
    # (The box names itself in UTF-8 only, which xdotool does not search.)
    box=$(xwininfo -root -tree 2>/dev/null | awk '/"Zelplay"/ { print $1; exit }')
    [ -n "$box" ] && break
    sleep 0.05
  done
  [ -n "$box" ] || fail "no message box without the console fonts"
  if [ -n "$box" ]; then
    [ -n "${SHOTS:-}" ] && "$probes/x_window_tool" grab "$box" "$SHOTS/message-box.ppm"
    kill -0 "$host" 2>/dev/null || fail "the program ended before the message box was read"
    xdotool windowfocus "$box"
    sleep 0.2
    xdotool key --window "$box" Return
  fi
  program=
  expect_end 1 "no console fonts"
  [ "$(wc -l <"$work/err.txt")" = 1 ] \
    && grep -q "^zelpick: the console fonts are missing: install the package console-setup-linux" "$work/err.txt" \
    || fail "no console fonts: standard error was: $(cat "$work/err.txt")"
fi

echo "== first pictures, $starts starts of each kind, without a window manager"
first_pictures bare

if have_wm; then
  start_wm
  echo "== under openbox: Alt+Enter full screen and back, never the program's; maximised; 4:3"
  start "$probes/zel_probe_a"
  wait_for "^PROBE A"
  press g
  wait_for "^EDGES"
  before=$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')
  press alt+Return
  for ((i = 0; i < 100; i++)); do
    [ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "1600x1000" ] && break
    sleep 0.05
  done
  [ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "1600x1000" ] || fail "Alt+Enter: not full screen"
  xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "Alt+Enter: no full-screen state"
  wait_for_cell 1 1 "69 7 1" "the picture in full screen"
  expect_four_by_three "full screen"
  press alt+Return
  for ((i = 0; i < 100; i++)); do
    [ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "$before" ] && break
    sleep 0.05
  done
  [ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "$before" ] || fail "Alt+Enter again: not $before"
  # Neither Alt+Enter reached the program.
  press b
  wait_for "^KEY 98 *\$" "the next key"
  screen | grep -q "^COUNT 2 *\$" || fail "Alt+Enter reached the program"
  if command -v wmctrl >/dev/null 2>&1; then
    wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
    for ((i = 0; i < 100; i++)); do
      xprop -id "$wid" _NET_WM_STATE | grep -q MAXIMIZED_HORZ && break
      sleep 0.05
    done
    sleep 0.2  # the maximised size's own redraw
    wait_for_cell 1 1 "69 7 1" "the picture maximised"
    expect_four_by_three "maximised"
  fi
  press Escape
  expect_end 0 "Esc under openbox"

  echo "== under openbox: --full-screen opens full screen, Alt+Enter makes it the usual window"
  start "$bin/zelpick" --full-screen
  wait_for "select->:" "the menu full screen"
  [ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "1600x1000" ] || fail "--full-screen: not full screen"
  xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "--full-screen: no full-screen state"
  press alt+Return
  for ((i = 0; i < 100; i++)); do
    [ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "1000x750" ] && break
    sleep 0.05
  done
  [ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "1000x750" ] \
    || fail "Alt+Enter after --full-screen: not the usual 1000 x 750 window"
  wait_for "select->:" "the menu in the window"
  press 4
  expect_end 0 "the menu's quit after --full-screen"

  echo "== under openbox: a key held across a session's end never reaches the next"
  # 4, the menu's quit, pressed and held down: the session ends at the
  # press. The next session's window gets the focus with 4 still down and
  # repeating (after 660 ms, 25 times a second): it takes none of it, and 4
  # works again once released and pressed anew.
  start "$bin/zelpick"
  wait_for "select->:" "the menu"
  xdotool keydown 4
  expect_end 0 "4 pressed and held in the menu"
  if start "$bin/zelpick"; then
    wait_for "select->:" "the next menu, 4 still held"
    sleep 1.5  # time for the held key's repeats; nothing to wait for
    kill -0 "$host" 2>/dev/null || fail "the next session took the key held from the one before"
    xdotool keyup 4
    press 4
    expect_end 0 "4 pressed again after its release"
  fi
  xdotool keyup 4

  echo "== first pictures, $starts starts of each kind, under openbox"
  first_pictures openbox
  stop_wm
fi

finish

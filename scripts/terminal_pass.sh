#!/usr/bin/env bash
# A pass by hand through the real terminals pupils use, each on a private
# Xvfb (openbox as its window manager): the game started from the menu in
# an 80 x 25 window at the terminal's own settings and TERM, keys typed by
# xdotool, screenshots taken with ImageMagick. Not run by CI; it installs
# nothing. docs/terminals.md tells what it found and how to read its output.
#
#   scripts/terminal_pass.sh [-b BUILD] [-o OUT] TERMINAL...
#   scripts/terminal_pass.sh list       the terminals and their Debian packages
#
# BUILD (default build) holds bin/zelpick and tests/e2e/zel_probe_a (make
# build); OUT (default build-terminal-pass) gets a folder per terminal:
#   keys.png        the key probe's line after each of F1 F2 F5 Ctrl+Left 7
#                   Enter Backspace Tab (the console's key text as numbers)
#   NN-name.png     the menu, the menu's wrong key (Tab), the title, a
#                   problem, the first and the second miss (four shots 0.3 s
#                   apart: the correct answer blinks), the slate, a help page,
#                   a Backspace, F2's way back to the menu, the end (Esc) and
#                   the shell after Esc, Ctrl+C and kill -TERM
#   report.txt      TERM, the times, the stty and size check after each end,
#                   whether the second miss blinks, the picture's colours
#
# Needs: xvfb openbox xdotool imagemagick x11-utils xfonts-base, and per
# terminal its package (see "list"). putty logs in over SSH to an sshd of
# its own on 127.0.0.1 (openssh-server, putty-tools; run as root, it logs
# in as root with a key made for the pass; the login has no locale). The
# Linux console is done by scripts/terminal_pass_console.sh (qemu).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
out=$here/build-terminal-pass

packages() {
  cat <<'EOF'
xterm           xterm
urxvt           rxvt-unicode
pterm           pterm
putty           putty putty-tools openssh-server
kitty           kitty
alacritty       alacritty
foot            foot weston (foot inside weston's X11 backend)
konsole         konsole
gnome-terminal  gnome-terminal dbus-daemon
xfce4-terminal  xfce4-terminal
st              stterm
mlterm          mlterm
screen          screen xterm (screen inside xterm)
tmux            tmux xterm (tmux inside xterm, 80 x 26 for its status line)
EOF
}

while getopts b:o: opt; do
  case $opt in
    b) build=$(cd "$OPTARG" && pwd) ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ "${1:-}" = list ] || [ $# -eq 0 ]; then
  echo "terminals and the Debian packages they need (besides xvfb openbox xdotool imagemagick x11-utils xfonts-base):"
  packages
  exit 0
fi
for tool in Xvfb openbox xdotool import convert compare xwininfo; do
  command -v $tool >/dev/null || { echo "terminal_pass: $tool is missing" >&2; exit 1; }
done
[ -x "$build/bin/zelpick" ] && [ -x "$build/tests/e2e/zel_probe_a" ] ||
  { echo "terminal_pass: $build has no bin/zelpick or tests/e2e/zel_probe_a: make build" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Wayland (weston, for foot) and the desktop terminals want a runtime folder.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$out/.runtime
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
children=("$xvfb")
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$out/openbox.log" 2>&1 &
children+=($!)
sleep 1

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }

# The script each terminal runs: the key probe, then the menu three times,
# ended by Esc (through the game), by Ctrl+C and by kill -TERM. Before each
# step it leaves a mark in its folder; after each end it checks the modes
# and the size it was given back and waits for a line typed.
write_inner() {
  local dir=$1
  cat >"$dir/inner.sh" <<EOF
dir=$dir
bin=$build/bin
probe=$build/tests/e2e/zel_probe_a
EOF
  cat >>"$dir/inner.sh" <<'EOF'
date +%s.%N >"$dir/mark.shell"
cd "$dir/play"
echo "$TERM" >"$dir/term"
echo "${COLORTERM:-}" >"$dir/colorterm"
echo "LANG=${LANG:-} LC_ALL=${LC_ALL:-}" >"$dir/locale"
# The modes once the terminal has set its own (VTE sets some after the
# shell has started).
sleep 1
before=$(stty -g)
stty -a >"$dir/stty.before"
size=$(stty size)
check() {
  after=$(stty -g)
  if [ "$after" = "$before" ]; then modes=same; else modes=CHANGED; stty -a >"$dir/stty.$1"; fi
  if [ "$(stty size)" = "$size" ]; then sized="same ($size)"; else sized="CHANGED ($size -> $(stty size))"; fi
  echo "$1: status $2, modes $modes, size $sized" | tee -a "$dir/giveback"
  printf 'type a line: '
  read -r line
  echo "got: $line"
}
touch "$dir/mark.probe"
"$probe"
check probe $?
for end in esc ctrlc term; do
  date +%s.%N >"$dir/mark.$end"
  sh -c 'echo $$ >"$0/pid"; exec "$1/zelpick"' "$dir" "$bin"
  check "$end" $?
done
touch "$dir/mark.done"
sleep 600
EOF
}

wait_for() {  # file, seconds
  local i
  for i in $(seq $(($2 * 10))); do [ -e "$1" ] && return 0; sleep 0.1; done
  echo "  gave up waiting for $(basename "$1")" | tee -a "$report"
  return 1
}

window=
clients() {  # the windows openbox manages, in decimal
  xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' | while read -r w; do printf '%d\n' "$w"; done
  true
}
find_window() {  # the window that is not among those named, made active
  local i w
  for i in $(seq 300); do
    for w in $(clients); do
      if ! grep -qx "$w" <<<"$1"; then
        window=$w
        sleep 0.3
        xdotool windowactivate --sync "$window" 2>/dev/null || true
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

shot() { import -window "$window" "$dir/$1.png"; }
# F1, which xfce4-terminal keeps for its manual by default: its dialog is
# shot as well (the whole screen), closed with Esc, and the terminal made
# active again.
press_f1() {
  key F1
  sleep 1
  shot "$1"
  if [ "$name" = xfce4-terminal ]; then
    import -window root "$dir/$1-screen.png"
    key Escape
    sleep 0.5
    xdotool windowactivate --sync "$window" 2>/dev/null || true
  fi
}
key() { xdotool key --delay 80 "$@"; }
type_line() { xdotool type --delay 40 "$1"; key Return; }

# The menu shows when the title box's cyan fills a part of the window
# (a small one in weston's desktop, for foot).
menu_shown() {
  import -window "$window" "$dir/.poll.png" 2>/dev/null || return 1
  local m
  m=$(convert "$dir/.poll.png" -scale 25% -fx '(r<0.45&&g>0.45&&b>0.45)?1:0' -format '%[fx:mean]' info:)
  awk -v m="$m" 'BEGIN { exit !(m > 0.015) }'
}
wait_menu() {
  local i
  for i in $(seq 100); do menu_shown && return 0; sleep 0.05; done
  return 1
}

# The colours the picture is drawn in, most used first, as #RRGGBB and the
# share of the picture.
colours() {
  convert "$1" -format %c histogram:info: | sort -rn | head -"${2:-8}" |
    awk '{ gsub(":", ""); printf "%s %.1f%%  ", $3, 100 * $1 / total }' total="$(identify -format '%[fx:w*h]' "$1")"
}

launch() {  # name, inner script, "sized" for 80 x 25 or "own" for the terminal's own size
  local name=$1 inner=$2 sized=$3
  local g=()
  case $name in
    xterm | urxvt | pterm) [ "$sized" = sized ] && g=(-geometry 80x25)
      "$name" "${g[@]}" -e sh "$inner" & ;;
    putty) start_sshd; [ "$sized" = sized ] && g=(-geometry 80x25)
      printf 'sh %s\n' "$inner" >"$ssh_dir/command"
      putty -ssh -P "$ssh_port" -l root -i "$ssh_dir/key.ppk" -hostkey "$ssh_fp" "${g[@]}" -t \
        -m "$ssh_dir/command" 127.0.0.1 & ;;
    kitty) [ "$sized" = sized ] && g=(-o initial_window_width=80c -o initial_window_height=25c)
      kitty -o remember_window_size=no "${g[@]}" sh "$inner" & ;;
    alacritty) [ "$sized" = sized ] && g=(-o window.dimensions.columns=80 -o window.dimensions.lines=25)
      alacritty "${g[@]}" -e sh "$inner" & ;;
    foot) start_weston; [ "$sized" = sized ] && g=(-W 80x25)
      WAYLAND_DISPLAY=$wayland foot "${g[@]}" sh "$inner" & ;;
    konsole) [ "$sized" = sized ] && g=(-p TerminalColumns=80 -p TerminalRows=25)
      konsole --separate --nofork "${g[@]}" -e sh "$inner" & ;;
    gnome-terminal) [ "$sized" = sized ] && g=(--geometry=80x25)
      start_bus; DBUS_SESSION_BUS_ADDRESS=$bus gnome-terminal --wait "${g[@]}" -- sh "$inner" & ;;
    xfce4-terminal) [ "$sized" = sized ] && g=(--geometry=80x25)
      xfce4-terminal --disable-server "${g[@]}" -x sh "$inner" & ;;
    st) [ "$sized" = sized ] && g=(-g 80x25)
      stterm "${g[@]}" -e sh "$inner" & ;;
    mlterm) [ "$sized" = sized ] && g=(-g 80x25)
      mlterm "${g[@]}" -e sh "$inner" & ;;
    screen) [ "$sized" = sized ] && g=(-geometry 80x25)
      xterm "${g[@]}" -e screen -S "zelpass$$" sh "$inner" & ;;
    tmux) [ "$sized" = sized ] && g=(-geometry 80x26)  # a row for tmux's status line
      xterm "${g[@]}" -e tmux -L "zelpass$$" -f /dev/null new-session sh "$inner" & ;;
    *) echo "terminal_pass: no terminal $name (see: terminal_pass.sh list)" >&2; return 1 ;;
  esac
  launched=$!
  children+=("$launched")
}

# Launches the terminal (name, inner script, "sized" or "own") and finds
# its window ($window); where none comes the report says so, with the
# words given (" at its own size"), and the status is 1.
open_window() {
  local before
  before=$(clients)
  launch "$1" "$2" "$3" || return 1
  if [ "$1" = foot ]; then
    sleep 1
    window=$weston_window
  else
    find_window "$before" || { echo "  no window$4" | tee -a "$report"; return 1; }
  fi
}

ssh_dir=
start_sshd() {
  [ -n "$ssh_dir" ] && return 0
  ssh_dir=$out/.sshd
  ssh_port=$((20000 + RANDOM % 20000))
  mkdir -p "$ssh_dir" && chmod 700 "$ssh_dir"
  rm -f "$ssh_dir"/host "$ssh_dir"/key*
  ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/host"
  ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/key"
  cp "$ssh_dir/key.pub" "$ssh_dir/authorized_keys"
  puttygen "$ssh_dir/key" -O private -o "$ssh_dir/key.ppk"
  ssh_fp=$(ssh-keygen -l -E sha256 -f "$ssh_dir/host.pub" | awk '{ print $2 }')
  mkdir -p /run/sshd
  /usr/sbin/sshd -D -f /dev/null -p "$ssh_port" -o ListenAddress=127.0.0.1 -o HostKey="$ssh_dir/host" \
    -o AuthorizedKeysFile="$ssh_dir/authorized_keys" -o PermitRootLogin=prohibit-password \
    -o PasswordAuthentication=no -o StrictModes=no -o UsePAM=no -o AcceptEnv='LANG LC_*' \
    -o PidFile=none 2>"$ssh_dir/sshd.log" &
  children+=($!)
  sleep 0.5
}

# A session bus of the pass's own, for GNOME Terminal's server, ended with
# the pass.
bus=
start_bus() {
  [ -n "$bus" ] && return 0
  local address
  address=$(mktemp)
  dbus-daemon --session --nofork --print-address=3 3>"$address" &
  children+=($!)
  for _ in $(seq 50); do [ -s "$address" ] && break; sleep 0.1; done
  bus=$(head -1 "$address")
  rm -f "$address"
}

wayland=
start_weston() {
  [ -n "$wayland" ] && return 0
  wayland=zelpass-$$
  weston --backend=x11-backend.so --use-pixman --width=760 --height=560 --socket="$wayland" \
    >"$out/weston.log" 2>&1 &
  children+=($!)
  find_window "$(clients)"
  weston_window=$window
  sleep 2
}

pass() {
  local name=$1
  dir=$out/$name
  report=$dir/report.txt
  rm -rf "$dir" && mkdir -p "$dir/play"
  write_inner "$dir"
  echo "== $name" | tee "$report"
  local started
  started=$(now)
  open_window "$name" "$dir/inner.sh" sized "" || return 0
  wait_for "$dir/mark.probe" 30 || return 0
  echo "  shell up after $(awk -v a="$started" -v b="$(cat "$dir/mark.shell")" 'BEGIN { printf "%.2f", b - a }') s; TERM=$(cat "$dir/term") COLORTERM=$(cat "$dir/colorterm") $(cat "$dir/locale")" | tee -a "$report"
  sleep 1.5
  shot 00-probe
  local k=0
  for k_name in F1 F2 F5 ctrl+Left 7 Return BackSpace Tab; do
    if [ "$k_name" = F1 ]; then press_f1 ".key$k"; else key "$k_name"; sleep 0.4; shot ".key$k"; fi
    k=$((k + 1))
  done
  # The probe's key line is row 6 of 25, below a menu bar where the
  # terminal has one: the window's top half.
  local h
  h=$(identify -format %h "$dir/.key0.png")
  for i in $(seq 0 $((k - 1))); do
    convert "$dir/.key$i.png" -crop "x$((h * 2 / 5))+0+0" +repage -scale 50% "$dir/.crop$i.png"
  done
  convert "$dir"/.crop{0..7}.png -append "$dir/keys.png"
  key Escape
  sleep 1
  type_line "probe given back"

  wait_for "$dir/mark.esc" 10 || return 0
  local t
  t=$(cat "$dir/mark.esc")
  wait_menu && echo "  menu after $(since "$t") s" | tee -a "$report"
  shot 01-menu
  key Tab
  sleep 0.6
  shot 02-menu-wrong-key
  sleep 2.5
  key 1
  sleep 1.2
  shot 03-title
  sleep 4
  shot 04-problem
  key 1 Return
  sleep 1.5
  shot 05-first-miss
  key 1 Return
  for i in 1 2 3 4; do sleep 0.3; shot "06-second-miss-$i"; done
  local differ=no
  for i in 2 3 4; do
    if ! compare -metric AE "$dir/06-second-miss-1.png" "$dir/06-second-miss-$i.png" null: 2>/dev/null; then differ=yes; fi
  done
  echo "  second miss: the four shots differ (blink): $differ" | tee -a "$report"
  # The answer box on the bottom rung, in the four shots side by side.
  local w h
  w=$(identify -format %w "$dir/06-second-miss-1.png")
  h=$(identify -format %h "$dir/06-second-miss-1.png")
  convert "$dir"/06-second-miss-{1,2,3,4}.png -crop "$((w * 12 / 40))x$((h * 4 / 25))+$((w * 20 / 40))+$((h * 19 / 25))" \
    +repage -bordercolor gray -border 2 +append "$dir/06-blink.png"
  sleep 2.5
  key F5
  sleep 1
  shot 07-slate
  key Return
  sleep 0.8
  press_f1 08-help
  press_f1 08-help-2
  press_f1 08-help-end
  key 1 2 BackSpace
  sleep 0.6
  shot 09-backspace
  key BackSpace F2
  sleep 2.5
  shot 10-f2-menu
  key 1
  sleep 5
  key Escape
  sleep 1
  shot 11-end
  type_line "given back after Esc"

  wait_for "$dir/mark.ctrlc" 10 || return 0
  wait_menu || true
  key ctrl+c
  sleep 1
  shot 12-after-ctrl-c
  type_line "given back after Ctrl+C"

  wait_for "$dir/mark.term" 10 || return 0
  wait_menu || true
  key 1
  sleep 5
  kill -TERM "$(cat "$dir/pid")"
  sleep 1
  shot 13-after-term
  type_line "given back after kill -TERM"
  wait_for "$dir/mark.done" 10 || true
  sleep 0.5
  shot 14-given-back
  sed 's/^/  /' "$dir/giveback" | tee -a "$report"
  echo "  colours of the problem: $(colours "$dir/04-problem.png")" | tee -a "$report"
  rm -f "$dir"/.key* "$dir"/.crop* "$dir"/.poll.png
  [ "$name" = foot ] || xdotool windowkill "$window" 2>/dev/null || true
  kill "$launched" 2>/dev/null || true
  sleep 1
  own_size "$name"
}

# The terminal at its own size: does the game make it 25 rows?
own_size() {
  local name=$1
  cat >"$dir/own.sh" <<EOF
cd "$dir/play"
stty size >"$dir/own.size"
touch "$dir/mark.own"
"$build/bin/zelpick"
sleep 1
stty size >>"$dir/own.size"
touch "$dir/mark.own-done"
sleep 600
EOF
  open_window "$name" "$dir/own.sh" own " at its own size" || return 0
  wait_for "$dir/mark.own" 30 || return 0
  sleep 2.5
  shot 15-own-size
  key 4
  wait_for "$dir/mark.own-done" 5 || true
  echo "  at its own size: $(head -1 "$dir/own.size") (rows columns); after the game: $(tail -1 "$dir/own.size")" | tee -a "$report"
  [ "$name" = foot ] || xdotool windowkill "$window" 2>/dev/null || true
  kill "$launched" 2>/dev/null || true
  sleep 1
}

for name in "$@"; do pass "$name"; done

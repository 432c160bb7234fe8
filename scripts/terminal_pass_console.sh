#!/usr/bin/env bash
# The Linux console's part of the pass by hand through real terminals
# (docs/terminals.md): Debian's kernel boots a tiny initramfs in qemu, in
# VGA text mode (no framebuffer driver is loaded), and runs the key probe
# and the menu on tty1 with TERM=linux; keys are typed and screenshots
# taken through the QEMU monitor (sendkey, screendump). Not run by CI; it
# installs nothing.
#
#   scripts/terminal_pass_console.sh [-b BUILD] [-o OUT] VMLINUZ
#
# VMLINUZ: a Debian kernel, for example taken out of its package without
# installing it:
#   apt-get download linux-image-6.1.0-NN-amd64
#   dpkg-deb --fsys-tarfile linux-image-*.deb | tar x --wildcards './boot/vmlinuz-*'
# Needs: qemu-system-x86 busybox-static imagemagick python3.
# OUT (default build-terminal-pass) gets linux/ with the screenshots as in
# terminal_pass.sh and report.txt.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
out=$here/build-terminal-pass
while getopts b:o: opt; do
  case $opt in
    b) build=$(cd "$OPTARG" && pwd) ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
kernel=${1:?terminal_pass_console.sh: name a kernel (vmlinuz), see the comment at the top}
for tool in qemu-system-x86_64 convert python3; do
  command -v $tool >/dev/null || { echo "terminal_pass_console: $tool is missing" >&2; exit 1; }
done
[ -x /bin/busybox ] || { echo "terminal_pass_console: /bin/busybox (busybox-static) is missing" >&2; exit 1; }
dir=$out/linux
rm -rf "$dir" && mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
report=$dir/report.txt

# The initramfs: busybox, the two programs, the key probe and their host with the libraries
# they load, the linux entry and the C.UTF-8 locale.
root=$dir/root
mkdir -p "$root"/{bin,dev,proc,sys,play,zel/bin,zel/e2e,zel/libexec/zelplay,lib/terminfo/l,usr/lib/locale}
cp /bin/busybox "$root/bin/"
cp "$build"/bin/zelpick "$build"/bin/zelplay "$root/zel/bin/"
cp "$build"/libexec/zelplay/zelconsole "$root/zel/libexec/zelplay/"
# The key probe finds the same host where the programs find theirs.
cp "$build"/tests/e2e/zel_probe_a "$root/zel/e2e/"
for program in "$build"/libexec/zelplay/zelconsole "$build"/tests/e2e/zel_probe_a; do
  for lib in $(ldd "$program" 2>/dev/null | grep -o '/[^ ]*' | sort -u); do
    mkdir -p "$root$(dirname "$lib")"
    cp -L "$lib" "$root$lib"
  done
done
cp "$(infocmp -D | head -1)/l/linux" "$root/lib/terminfo/l/" 2>/dev/null || cp /lib/terminfo/l/linux "$root/lib/terminfo/l/"
cp -r /usr/lib/locale/C.utf8 "$root/usr/lib/locale/" 2>/dev/null || true
cat >"$root/init" <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
export TERM=linux LANG=C.UTF-8 HOME=/play PATH=/bin
exec setsid cttyhack sh /pass.sh
EOF
# Each end as in terminal_pass.sh: Esc (through the game), Ctrl+C, kill
# -TERM; the modes and the size checked after each.
cat >"$root/pass.sh" <<'EOF'
cd /play
before=$(stty -g)
size=$(stty size)
check() {
  if [ "$(stty -g)" = "$before" ]; then modes=same; else modes=CHANGED; fi
  echo "$1: status $2, modes $modes, size $(stty size) (was $size)"
  printf 'type a line: '
  read -r line
  echo "got: $line"
}
echo "READY $TERM"
/zel/e2e/zel_probe_a
check probe $?
/zel/bin/zelpick
check esc $?
/zel/bin/zelpick
check ctrlc $?
sh -c 'echo $$ >/play/pid; exec /zel/bin/zelpick' </dev/tty >/dev/tty 2>&1 &
sleep 12
kill -TERM "$(cat /play/pid)"
wait $!
check term $?
echo DONE
sleep 600
EOF
chmod +x "$root/init"
(cd "$root" && find . | /bin/busybox cpio -o -H newc 2>/dev/null | gzip -1) >"$dir/initrd.gz"

# Without KVM, which not every machine lets a nested qemu use: a few seconds
# more to boot.
qemu-system-x86_64 -cpu max -m 256 -vga std -display none -kernel "$kernel" -initrd "$dir/initrd.gz" \
  -append "quiet loglevel=0 console=tty1" -monitor "unix:$dir/monitor,server,nowait" -no-reboot \
  >"$dir/qemu.log" 2>&1 &
qemu=$!
trap 'kill $qemu 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -S "$dir/monitor" ] && break; sleep 0.1; done

monitor() {  # one monitor command per argument ("sleep S" waits S seconds)
  python3 - "$dir/monitor" "$@" <<'EOF'
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
s.settimeout(2)
for command in sys.argv[2:]:
    if command.startswith("sleep "):
        time.sleep(float(command.split()[1]))
        continue
    s.sendall(command.encode() + b"\n")
    time.sleep(0.05)
time.sleep(0.1)
try:
    s.recv(65536)
except socket.timeout:
    pass
EOF
}
shot() {
  monitor "screendump $dir/.shot.ppm"
  convert "$dir/.shot.ppm" "$dir/$1.png"
}
key() { local k c=(); for k in "$@"; do c+=("sendkey $k"); done; monitor "${c[@]}"; }
type_line() {
  local text=$1 i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    [ "$c" = " " ] && c=spc
    key "$c"
  done
  key ret
}

echo "== linux (VGA text mode, qemu)" | tee "$report"
sleep 8
shot 00-probe
# The probe's key line after each key, rows 6 and 7 of 25 (16 pixels each).
k=0
for name in f1 f2 f5 ctrl-left 7 ret backspace tab; do
  key "$name"
  sleep 0.3
  shot ".key$k"
  convert "$dir/.key$k.png" -crop 720x32+0+80 +repage "$dir/.crop$k.png"
  k=$((k + 1))
done
convert "$dir"/.crop{0..7}.png -append "$dir/keys.png"
rm -f "$dir"/.key* "$dir"/.crop*
key esc && sleep 0.5
type_line "probe ok"
sleep 1.5
shot 00-menu
key 1
# The same steps as terminal_pass.sh from the title on.
sleep 1
shot 03-title
sleep 4
shot 04-problem
key 1 ret
sleep 1.5
shot 05-first-miss
# Four screenshots 0.3 s apart in one go: the correct answer shows for 2 s.
monitor "sendkey 1" "sendkey ret" "screendump $dir/.m1.ppm" "sleep 0.25" "screendump $dir/.m2.ppm" \
  "sleep 0.25" "screendump $dir/.m3.ppm" "sleep 0.25" "screendump $dir/.m4.ppm"
for i in 1 2 3 4; do convert "$dir/.m$i.ppm" "$dir/06-second-miss-$i.png" && rm "$dir/.m$i.ppm"; done
differ=no
for i in 2 3 4; do
  compare -metric AE "$dir/06-second-miss-1.png" "$dir/06-second-miss-$i.png" null: 2>/dev/null || differ=yes
done
echo "  second miss: the four shots differ (blink): $differ" | tee -a "$report"
convert "$dir"/06-second-miss-{1,2,3,4}.png -crop 216x64+360+304 +repage -bordercolor gray -border 2 +append "$dir/06-blink.png"
sleep 2.5
key f5 && sleep 1 && shot 07-slate
key ret && sleep 0.8
key f1 && sleep 1 && shot 08-help
key f1 && sleep 0.6 && key f1 && sleep 0.8
key 1 2 backspace && sleep 0.6 && shot 09-backspace
key backspace f2 && sleep 2.5 && shot 10-f2-menu
key tab && sleep 0.6 && shot 02-menu-wrong-key
sleep 2.5
key 1 && sleep 5
key esc && sleep 1 && shot 11-end
type_line "esc ok"
sleep 1.5
shot 01-menu
key ctrl-c && sleep 1 && shot 12-after-ctrl-c
type_line "ctrlc ok"
sleep 1.5
key 1
sleep 12
shot 13-after-term
type_line "term ok"
sleep 0.5
shot 14-given-back
rm -f "$dir/.shot.ppm"
rm -rf "$root"
echo "  screenshots in $dir" | tee -a "$report"

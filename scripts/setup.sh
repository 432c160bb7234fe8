#!/usr/bin/env bash
# Installs the Debian packages that are missing for one of three uses:
#   play  building and playing (make play)
#   test  that, and the tests, benchmarks and fuzz targets (make test; the default)
#   deb   play's, and building, testing and checking the Debian package (make deb)
#   web   play's, and building the web page with emscripten (make web)
# As root it runs apt-get, saying first what it installs and why, with
# apt's own progress, waiting (up to 10 minutes) for a package manager that
# holds the lock (on a fresh desktop PackageKit or unattended upgrades often
# do); otherwise it prints the apt-get line to run and stops.
set -euo pipefail

play=(
  cmake g++ make pkg-config
  libncurses-dev
  libsdl2-dev libasound2-dev libwayland-dev libx11-dev zlib1g-dev console-setup-linux
  # The window's title bar, close button and edges on a bare Wayland
  # desktop (apt is run without the recommended packages).
  libdecor-0-plugin-1-cairo
)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-tidy-14 clang-format-14
  tmux xvfb xdotool sox ccache ncurses-term
  bsdgames python3-pyte
  appstream desktop-file-utils man-db
  openbox wmctrl x11-utils
  weston
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber
  dbus-x11
)
deb=(
  libgtest-dev libgmock-dev
  dpkg-dev debhelper lintian autopkgtest
  emscripten binaryen node-acorn brotli zopfli apache2-dev python3
)
web=(emscripten binaryen node-acorn brotli zopfli)
# The browser test: Chromium and node for its driver, puppeteer-core and
# axe-core from npm as tests/web/package-lock.json pins them. npm comes with some builds of
# nodejs; Debian's own is a package of its own.
browser=(chromium nodejs python3 nginx apache2 curl)
command -v npm >/dev/null 2>&1 || browser+=(npm)
install_browser_driver() {
  local dir
  dir="$(dirname "$0")/../tests/web"
  if { [ ! -d "$dir/node_modules/puppeteer-core" ] || [ ! -d "$dir/node_modules/axe-core" ]; } &&
    command -v npm >/dev/null 2>&1; then
    echo "Installing the browser test's driver (npm ci in tests/web)"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# Each use's packages with what they are for, as said before installing.
use=${1:-test}
case "$use" in
  play) groups=(play) ;;
  test) groups=(play test web browser) ;;
  deb) groups=(play deb) ;;
  web) groups=(play web) ;;
  *) echo "usage: $0 [play|test|deb|web]" >&2; exit 2 ;;
esac
declare -A why=(
  [play]="to build the game and play it (compiler, CMake, ncurses' terminfo library, SDL2, the console fonts, libdecor's plugin for a Wayland window's decorations)"
  [test]="for the tests (GoogleTest, clang's sanitizers and checks, tmux, Xvfb, weston, PulseAudio and PipeWire, dbus-launch, the packaging checkers)"
  [deb]="to build and check the Debian packages (debhelper, lintian, autopkgtest; emscripten and dh_apache2 for zelplay-web)"
  [web]="to build the web page (emscripten, brotli and zopfli for its compressed copies)"
  [browser]="for the web page's test (Chromium, node, nginx and Apache)"
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
said=()
for group in "${groups[@]}"; do
  declare -n list=$group
  new=()
  for p in "${list[@]}"; do
    installed "$p" || [[ " ${missing[*]} " == *" $p "* ]] || new+=("$p")
  done
  unset -n list
  [ ${#new[@]} -eq 0 ] && continue
  missing+=("${new[@]}")
  said+=("  ${why[$group]}: ${new[*]}")
done

if [ ${#missing[@]} -eq 0 ]; then
  [ "$use" != test ] || install_browser_driver
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Some packages the game needs are missing:" >&2
  printf '%s\n' "${said[@]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing ${#missing[@]} Debian packages with apt-get:"
printf '%s\n' "${said[@]}"
export DEBIAN_FRONTEND=noninteractive
# apt waits for a package manager that holds its lock instead of failing.
lock=(-o DPkg::Lock::Timeout=600)
echo "Waiting for the package manager's lock, if another one holds it (up to 10 minutes)."
apt-get "${lock[@]}" update
apt-get "${lock[@]}" install -y --no-install-recommends "${missing[@]}"
[ "$use" != test ] || install_browser_driver

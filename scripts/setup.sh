#!/usr/bin/env bash
# Installs the Debian packages that are missing for one of three uses:
#   play  building and playing (make play)
#   test  that, and the tests, benchmarks and fuzz targets (make test; the default)
#   deb   play's, and building, testing and checking the Debian package (make deb)
#   web   play's, and building the web page with emscripten (make web)
# As root it runs apt-get; otherwise it prints the apt-get line to run and
# stops.
set -euo pipefail

play=(
  cmake g++ make pkg-config
  libncurses-dev
  libsdl2-dev libasound2-dev zlib1g-dev console-setup-linux
)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-tidy-14 clang-format-14
  tmux xvfb xdotool sox
  appstream desktop-file-utils man-db
  openbox wmctrl x11-utils
)
deb=(
  libgtest-dev libgmock-dev
  dpkg-dev debhelper lintian
)
web=(emscripten binaryen node-acorn)
# The browser test: Chromium and node for its driver, puppeteer-core from
# npm as tests/web/package-lock.json pins it. npm comes with some builds of
# nodejs; Debian's own is a package of its own.
browser=(chromium nodejs python3)
command -v npm >/dev/null 2>&1 || browser+=(npm)
install_browser_driver() {
  local dir
  dir="$(dirname "$0")/../tests/web"
  if [ ! -d "$dir/node_modules/puppeteer-core" ] && command -v npm >/dev/null 2>&1; then
    echo "Installing the browser test's driver (npm ci in tests/web)"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}" "${web[@]}" "${browser[@]}") ;;
  deb) packages=("${play[@]}" "${deb[@]}") ;;
  web) packages=("${play[@]}" "${web[@]}") ;;
  *) echo "usage: $0 [play|test|deb|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  [ "${1:-test}" != test ] || install_browser_driver
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Some packages the game needs are missing. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
[ "${1:-test}" != test ] || install_browser_driver

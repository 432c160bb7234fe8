#!/usr/bin/env bash
# Builds the Debian package as Debian builds it, with dpkg-buildpackage from
# debian/, in a copy of the source tree under OUT (build/deb by default), so
# that nothing is written outside the project's folder; then checks it with
# lintian, which must report no error and no warning. The .deb is left in
# OUT. JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/deb}
version=$(dpkg-parsechangelog -S Version)
src="$out/zelplay-$version"
rm -rf "$out"
mkdir -p "$src"
out=$(cd "$out" && pwd)
src="$out/zelplay-$version"

# The tree without builds and without git's own files.
tar --exclude='./build*' --exclude='./.git' --exclude='./Testing' -cf - . | tar -xf - -C "$src"

(cd "$src" && DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -b -us -uc)

changes=$(ls "$out"/zelplay_"$version"_*.changes)
lintian --info --display-info --fail-on error,warning "$changes"
ls "$out"/*.deb

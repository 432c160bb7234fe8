#!/usr/bin/env bash
# Builds the Debian package as Debian builds it, with dpkg-buildpackage from
# debian/, in a copy of the source tree under OUT (build/deb by default), so
# that nothing is written outside the project's folder: the upstream tarball
# (zelplay_VERSION.orig.tar.xz, the tree without debian/), the source
# package and the binary package; then checks them with lintian, which must
# report no error, no warning and nothing pedantic. The .deb is left in
# OUT. JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/deb}
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
src="$out/zelplay-$upstream"
mkdir -p "$src"

# The tree without builds, git's own files or the browser test's modules.
tar --exclude='./build*' --exclude='./.git' --exclude='./Testing' --exclude='./tests/web/node_modules' \
  -cf - . | tar -xf - -C "$src"
# The upstream tarball: the same tree, debian/ left out, files in a fixed
# order with fixed owners, so that it is the same for the same tree.
tar --sort=name --owner=0 --group=0 --numeric-owner --exclude="zelplay-$upstream/debian" \
  -C "$out" -cJf "$out/zelplay_$upstream.orig.tar.xz" "zelplay-$upstream"

(cd "$src" && DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -us -uc)

changes=$(ls "$out"/zelplay_"$version"_*.changes)
lintian --info --display-info --pedantic --fail-on error,warning,pedantic "$changes"
ls "$out"/*.deb

#!/bin/sh
# The files a desktop and a software centre read, checked by the tools
# Debian checks them with: the desktop entry (desktop-file-validate), the
# AppStream metainfo (appstreamcli) and the man pages (man's warnings, as
# lintian runs it); and that the package's changelog, the metainfo's
# releases and the man pages name the build's version. Exit 77 (skipped)
# when none of the tools is there.
set -eu

usage="usage: packaging_check.sh SOURCE_DIR BUILD_DIR VERSION"
source_dir=${1:?$usage}
build_dir=${2:?$usage}
version=${3:?$usage}
checked=0
failures=0

# The changelog's version less the Debian revision (0.1.0-1 is 0.1.0).
changelog=$(sed -n '1s/^zelplay (\([^)-]*\)\(-[^)]*\)\{0,1\}).*/\1/p' "$source_dir/debian/changelog")
[ "$changelog" = "$version" ] || { echo "debian/changelog is at $changelog, the build at $version"; failures=$((failures + 1)); }
grep -qF "<release version=\"$version\"" "$source_dir/packaging/zelplay.metainfo.xml" ||
    { echo "the metainfo has no release $version"; failures=$((failures + 1)); }
for page in "$source_dir"/docs/man/*.6; do
    grep -q "^\.TH .*\"zelplay $version\"" "$page" || { echo "$page is not for $version"; failures=$((failures + 1)); }
done

if command -v desktop-file-validate >/dev/null 2>&1; then
    # Hints are no faults: the game is listed under Education and under Game
    # (KidsGame asks for Game beside it), two main categories on purpose.
    out=$(desktop-file-validate "$build_dir/packaging/zelplay.desktop" 2>&1 | grep -v ': hint: ' || true)
    [ -z "$out" ] || { echo "desktop entry: $out"; failures=$((failures + 1)); }
    checked=$((checked + 1))
fi

if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$source_dir/packaging/zelplay.metainfo.xml" ||
        failures=$((failures + 1))
    checked=$((checked + 1))
fi

if command -v man >/dev/null 2>&1; then
    for page in "$source_dir"/docs/man/*.6; do
        out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [ -z "$out" ] || { echo "$page: $out"; failures=$((failures + 1)); }
    done
    checked=$((checked + 1))
fi

[ "$failures" -eq 0 ] || exit 1
[ "$checked" -gt 0 ] || { echo "no checking tool found"; exit 77; }
echo "packaging files passed ($checked tools)"

#!/bin/sh
# The files a desktop and a software centre read, checked by the tools
# Debian checks them with: the desktop entry (desktop-file-validate), the
# AppStream metainfo (appstreamcli) and the man pages (man's warnings, as
# lintian runs it). Exit 77 (skipped) when none of the tools is there.
set -eu

source_dir=${1:?usage: packaging_check.sh SOURCE_DIR BUILD_DIR}
build_dir=${2:?usage: packaging_check.sh SOURCE_DIR BUILD_DIR}
checked=0
failures=0

if command -v desktop-file-validate >/dev/null 2>&1; then
    # Hints (such as KidsGame's wish for Game beside it) are no faults.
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

[ "$checked" -gt 0 ] || { echo "no checking tool found"; exit 77; }
[ "$failures" -eq 0 ] || exit 1
echo "packaging files passed ($checked tools)"

#!/usr/bin/env bash
# The page's figures: its weight (every file of the site, raw and gzip -9),
# the time from the browser's start to the first picture, the first picture
# after the start key online and offline, the processor time of an idle
# session (bench/web_page.cjs, in headless Chromium), and Lighthouse's
# scores (bench/web_lighthouse.sh; skipped with NO_LIGHTHOUSE=1).
# Usage: bench/web_page.sh [SITE_DIR]   (default build-web/site, from make web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${1:-$root/build-web/site}
[ -f "$site/sw.js" ] || { echo "no page in $site: run make web" >&2; exit 1; }

total=0
gz=0
# (The compressed copies beside the files are the same files again.)
for path in "$site"/*; do
    f=$(basename "$path")
    case "$f" in *.gz | *.br) continue ;; esac
    raw=$(wc -c <"$path")
    z=$(gzip -9 -c "$path" | wc -c)
    printf '%-27s %8d bytes, %7d gzip\n' "$f" "$raw" "$z"
    total=$((total + raw))
    gz=$((gz + z))
done
printf '%-27s %8d bytes, %7d gzip (%d.%d KiB)\n' "page weight" "$total" "$gz" $((gz / 1024)) $((gz % 1024 * 10 / 1024))

log=$(mktemp)
python3 -u -m http.server --bind 127.0.0.1 --directory "$site" 0 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.*port \([0-9][0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "the local web server did not start" >&2; exit 1; }
NODE_PATH=$root/tests/web/node_modules node "$root/bench/web_page.cjs" "http://127.0.0.1:$port/index.html"
[ -n "${NO_LIGHTHOUSE:-}" ] || "$root/bench/web_lighthouse.sh" "http://127.0.0.1:$port/index.html"

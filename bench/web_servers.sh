#!/usr/bin/env bash
# The page's first visit on Debian's nginx (its default configuration, and
# with web/server/nginx.conf) and Apache (with the site's .htaccess), the
# site under /maths/zelplay/ of each, started on loopback ports with private
# configurations (tests/e2e/lib/web_servers.sh): the bytes of a first visit
# and the time to the menu under Fast 3G and Slow 4G, with and without a
# 4 x slower processor (bench/web_servers.cjs).
# Usage: bench/web_servers.sh [SITE_DIR [RUNS]]   (default build-web/site, 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${1:-$root/build-web/site}
[ -f "$site/sw.js" ] || { echo "no page in $site: run make web" >&2; exit 1; }
dir=$(mktemp -d)
source "$root/tests/e2e/lib/web_servers.sh"
trap 'web_servers_stop; rm -rf "$dir"' EXIT
web_servers_start "$dir" "$site" "$root/web/server/nginx.conf"
NODE_PATH=$root/tests/web/node_modules node "$root/bench/web_servers.cjs" "$dir/servers.json" "${2:-5}"

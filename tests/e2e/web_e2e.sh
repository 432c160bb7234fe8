#!/usr/bin/env bash
# The page in a real browser: serves the built site from a local server and
# runs the page's tests of tests/web in Debian's headless Chromium through
# puppeteer-core: page_e2e.mjs (played from a keyboard), touch_e2e.mjs
# (phones, tablets, Chromebooks by touch), hidden_e2e.mjs (the sound of a
# hidden page), a11y_e2e.mjs (a screen reader's view, the keyboard alone, a
# child's thumb, axe-core), errors_e2e.mjs (the messages
# when the game cannot run), offline_e2e.mjs (offline, the
# app's installability, a new build replacing the old), servers_e2e.mjs
# (the site under a subfolder of Debian's nginx, with its default
# configuration and with the site's snippet, and of Apache with the site's
# .htaccess, each started here on a loopback port with a private
# configuration; see lib/web_servers.sh). The Python server serves a
# copy of the site, which the offline test changes. Skipped (77) where the page was not built (no emscripten)
# or Chromium, node or the driver are missing.
# Usage: web_e2e.sh SITE_DIR OUT_DIR
set -eu

site=${1:?usage: web_e2e.sh SITE_DIR OUT_DIR}
out=${2:?usage: web_e2e.sh SITE_DIR OUT_DIR}
here=$(cd "$(dirname "$0")/../web" && pwd)

[ -f "$site/index.html" ] && [ -f "$site/sw.js" ] || { echo "the page is not built in $site (emscripten missing?)"; exit 77; }
command -v chromium >/dev/null 2>&1 || { echo "chromium not found"; exit 77; }
command -v node >/dev/null 2>&1 || { echo "node not found"; exit 77; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "puppeteer-core not installed (scripts/setup.sh installs it)"; exit 77; }

mkdir -p "$out"
served="$out/site"
rm -rf "$served"
cp -r "$site" "$served"
log=$(mktemp)
server=
source "$(dirname "$0")/lib/web_servers.sh"
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    web_servers_stop
    rm -f "$log"
}
trap cleanup EXIT INT TERM

# Port 0: the system picks a free one, which the server names.
python3 -u -m http.server --bind 127.0.0.1 --directory "$served" 0 >"$log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.*port \([0-9][0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "the local web server did not start"; cat "$log"; exit 1; }

for t in page_e2e touch_e2e a11y_e2e hidden_e2e errors_e2e offline_e2e; do
    echo "== $t"
    node "$here/$t.mjs" "http://127.0.0.1:$port/index.html" "$out" "$served"
done

# The site under a subfolder of Debian's nginx and Apache.
echo "== servers_e2e"
web_servers_start "$out/servers" "$site" "$(cd "$(dirname "$0")/../.." && pwd)/web/server/nginx.conf"
node "$here/servers_e2e.mjs" "$out/servers/servers.json" "$out"

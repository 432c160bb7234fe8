#!/usr/bin/env bash
# Lighthouse's scores of the page (performance, accessibility, best
# practices, SEO) with its mobile and its desktop preset, RUNS times each
# (default 3), in Debian's Chromium, headless, each run in a fresh profile. Lighthouse 12.2.3 from
# npm (13 needs a newer Node than Debian's), installed on first use into
# build-web/lighthouse; the tests do not need it.
# Usage: bench/web_lighthouse.sh URL [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
url=${1:?usage: web_lighthouse.sh URL [RUNS]}
runs=${2:-3}
dir=${LIGHTHOUSE_DIR:-$root/build-web/lighthouse}
lighthouse=$dir/node_modules/.bin/lighthouse
if [ ! -x "$lighthouse" ]; then
    echo "Installing Lighthouse 12.2.3 into $dir (npm)" >&2
    mkdir -p "$dir"
    (cd "$dir" && npm i -E lighthouse@12.2.3 --no-audit --no-fund --loglevel=error >&2)
fi
flags="--headless=new --disable-gpu --disable-background-networking --disable-component-update --disable-sync --no-first-run"
[ "$(id -u)" -ne 0 ] || flags="$flags --no-sandbox"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for preset in mobile desktop; do
  for run in $(seq "$runs"); do
    extra=()
    [ "$preset" = mobile ] || extra=(--preset=desktop)
    profile=$work/profile-$preset-$run
    mkdir "$profile"
    CHROME_PATH=${CHROMIUM:-/usr/bin/chromium} "$lighthouse" "$url" "${extra[@]}" --quiet --output=json \
        --output-path="$work/$preset.json" --chrome-flags="$flags --user-data-dir=$profile"
    node -e '
      const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
      const scores = Object.values(r.categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`);
      console.log(`Lighthouse ${r.lighthouseVersion}, ${process.argv[2]}: ${scores.join(", ")}`);
      for (const id of ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "cumulative-layout-shift"])
        console.log(`  ${r.audits[id].title}: ${r.audits[id].displayValue}`);
    ' "$work/$preset.json" "$preset, run $run"
  done
done

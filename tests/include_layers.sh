#!/usr/bin/env bash
# Every include of the project's own headers names its folder from the top
# of the tree, and no folder includes one its row of the table below does
# not name: the table is the one statement of the layers, quoted whole in
# docs/architecture.md, and the quote must be the table as it stands here.
# The tests, benchmarks and fuzz targets include what they test.
set -euo pipefail
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
root="${1:-$(dirname "$0")/..}"
cd "$root"

# folder: the folders its files may include.
declare -A allowed=(
  [base]="base"
  [console]="base console"
  [services]="base console services"
  [link]="base console link"
  [platform]="base console services link platform"
  [headless]="base console headless"
  [render]="base console render"
  [game]="base console services platform game"
  [menu]="base console services platform menu"
  [web]="base console services render game menu web"
  [host]="base console link render host"
  [host/terminal]="base console link host/display.h host/terminal"
  [host/audio]="base console link host/audio"
  [host/window]="base console link render host/display.h host/audio host/window"
)

status=0
table=$(sed -n '/^declare -A allowed=($/,/^)$/p' "$self")
[ "$(sed -n '/^declare -A allowed=($/,/^)$/p' docs/architecture.md)" = "$table" ] ||
  { echo "docs/architecture.md: its table of the layers is not the one in tests/include_layers.sh"; status=1; }
while IFS= read -r file; do
  dir=$(dirname "$file")
  case "$dir" in
    host/*) layer=$(echo "$dir" | cut -d/ -f1-2) ;;
    *) layer=${dir%%/*} ;;
  esac
  while IFS= read -r inc; do
    case "$inc" in */*) ;; *)
      echo "$file: \"$inc\" does not name its folder from the top of the tree"; status=1; continue ;;
    esac
    [ -n "${allowed[$layer]+set}" ] || continue
    ok=0
    for a in ${allowed[$layer]}; do
      case "$inc" in "$a" | "$a"/*) ok=1; break ;; esac
    done
    [ $ok -eq 1 ] || { echo "$file: includes \"$inc\", above its layer ($layer)"; status=1; }
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find base console services link platform headless render game menu web host tests bench fuzz -name '*.h' -o -name '*.cpp' | sort)
exit $status

#!/usr/bin/env bash
# Every include of the project's own headers names its folder from the top
# of the tree, and no folder includes one above it in the layering:
#   console <- services <- platform <- the programs (game, menu)
#   console <- link <- platform, and link <- host: the link the host and the
#     programs share; the host reaches neither the services nor the
#     programs' platform
#   console <- render <- host (terminal, audio, window) and web
# nothing but host/ (and the tests, benchmarks and fuzz targets) includes
# host/, and of host's rooms only the window reaches into audio (its
# device) and all of them into the host's own display interface.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# folder: the folders its files may include.
declare -A allowed=(
  [console]="console"
  [services]="console services"
  [link]="console link"
  [platform]="console services link platform"
  [headless]="console headless"
  [render]="console render"
  [game]="console services platform game"
  [menu]="console services platform menu"
  [web]="console services render game menu web"
  [host]="console link render host"
  [host/terminal]="console link host/display.h host/terminal"
  [host/audio]="console link host/audio"
  [host/window]="console link render host/display.h host/audio host/window"
)

status=0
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
done < <(find console services link platform headless render game menu web host tests bench fuzz -name '*.h' -o -name '*.cpp' | sort)
exit $status

#!/usr/bin/env bash
# Starts the window under Xvfb with a skin open (examples/sample.gcf unless
# another is given) and saves the window as docs/screenshot.png (or OUT).
# Usage: scripts/screenshot.sh [--overview | --compare OTHER | --import FOLDER |
#                               --apply-pack PACK] [--row N] [--scale N] [SKIN [OUT]]
#   --overview  saves View > Overview instead of the main window
#   --compare OTHER   the overview comparing SKIN with the skin OTHER
#   --import FOLDER   File > Import Folder's dialog on FOLDER
#   --apply-pack PACK File > Apply Mod Pack's plan of the mod pack PACK
#   --row N     with --compare or --import: row N's side-by-side window
#   --scale N   draws at Qt's scale factor N (QT_SCALE_FACTOR), as on a
#               high-density screen
set -euo pipefail
cd "$(dirname "$0")/.."

options=()
scale=1
while [ $# -gt 0 ]; do
  case $1 in
    --overview) options+=(--overview); shift ;;
    --compare|--import|--apply-pack|--row) options+=("$1" "$2"); shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    *) break ;;
  esac
done
skin=${1:-examples/sample.gcf}
out=${2:-docs/screenshot.png}
program=${ZORM_PROGRAM:-build/bin/zorm-screenshot}

[ -x "$program" ] || { echo "$program is not built; run: make build" >&2; exit 1; }
[ -f "$skin" ] || { echo "no skin at $skin" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
mkdir -p "$(dirname "$out")"

# zorm-screenshot opens the skin through File > Open, dismisses the Info box,
# saves a grab of the main window (or the overview) and quits.
QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 $((1024 * scale))x$((768 * scale))x24" \
  "$program" "${options[@]}" "$skin" "$out"
echo "saved $out"

#!/usr/bin/env bash
# Starts the window under Xvfb with a skin open (examples/sample.gcf unless
# another is given) and saves the window as docs/screenshot.png (or OUT).
# Usage: scripts/screenshot.sh [SKIN [OUT]]
set -euo pipefail
cd "$(dirname "$0")/.."

skin=${1:-examples/sample.gcf}
out=${2:-docs/screenshot.png}
program=${ZORM_PROGRAM:-build/bin/zorm-screenshot}

[ -x "$program" ] || { echo "$program is not built; run: make build" >&2; exit 1; }
[ -f "$skin" ] || { echo "no skin at $skin" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
mkdir -p "$(dirname "$out")"

# zorm-screenshot opens the skin through File > Open, dismisses the Info box,
# saves a grab of the main window and quits.
xvfb-run -a -s "-screen 0 1024x768x24" "$program" "$skin" "$out"
echo "saved $out"

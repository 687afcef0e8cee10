#!/usr/bin/env bash
# Renders the application icon (app-icon/zorm-skin-manager.svg) as the PNG
# sizes the desktop's icon theme wants. The PNGs are committed, so the build
# needs no converter; run this only after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/app-icon"
for size in 48 128 256; do
  mkdir -p "$size"
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
    --output "$size/zorm-skin-manager.png" zorm-skin-manager.svg
done

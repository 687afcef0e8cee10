#!/usr/bin/env bash
# Packs the application icon (app-icon/zorm-skin-manager.svg) for Windows:
# app-icon/zorm-skin-manager.ico with the sizes Windows asks for at 100 % to
# 250 % (16 to 64 pixels, in 32-bit colour) and 256 pixels stored as PNG. The
# .ico is committed, so the build needs no converter; run this only after
# changing the SVG. Needs rsvg-convert (librsvg2-bin) and icotool (icoutils).
set -euo pipefail
cd "$(dirname "$0")/app-icon"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
small=()
for size in 16 20 24 32 40 48 64; do
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
    --output "$work/$size.png" zorm-skin-manager.svg
  small+=("$work/$size.png")
done
rsvg-convert --width 256 --height 256 --keep-aspect-ratio --output "$work/256.png" zorm-skin-manager.svg
icotool --create --output zorm-skin-manager.ico "${small[@]}" --raw="$work/256.png"

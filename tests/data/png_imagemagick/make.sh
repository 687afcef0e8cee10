#!/usr/bin/env bash
# Writes the PNG files of this folder with ImageMagick 6 (convert), once: the
# files are committed and no build or test runs this. Made with ImageMagick
# 6.9.11-60 Q16 of Debian 12; another version may write other bytes.
set -euo pipefail
cd "$(dirname "$0")"

# 16 bits per channel, RGB and RGBA (alpha a left-to-right ramp).
convert -seed 7 -size 37x23 plasma:fractal -strip -depth 16 PNG48:rgb16.png
convert -seed 7 -size 37x23 plasma:fractal \( -size 37x23 gradient:white-black -rotate 90 -resize 37x23! \) \
    -alpha off -compose CopyOpacity -composite -strip -depth 16 PNG64:rgba16.png

# A palette whose first entry is transparent (tRNS): two rectangles cut out.
convert -seed 7 -size 37x23 plasma:fractal +dither -colors 12 \
    \( -size 37x23 xc:white -fill black -draw "rectangle 5,3 14,12" -draw "rectangle 20,8 30,18" \) \
    -alpha off -compose CopyOpacity -composite -strip PNG8:palette_trns.png

# 8-bit grey whose value 128 is transparent (tRNS): a disc and the rows of the
# ramp at that grey.
convert -size 37x23 gradient:gray10-gray90 -fill gray50 -draw "circle 18,11 18,4" -transparent gray50 -strip \
    -define png:color-type=0 -define png:bit-depth=8 grey_trns.png

# Adam7 interlacing, of 8-bit RGB and of 16-bit grey with alpha, at a size that
# leaves the last passes partly empty.
convert -seed 7 -size 37x23 plasma:fractal -strip -depth 8 -interlace PNG interlaced_rgb8.png
convert -size 37x23 gradient:gray5-gray95 \( -size 37x23 radial-gradient:white-black \) -alpha off \
    -compose CopyOpacity -composite -colorspace Gray -strip -depth 16 -interlace PNG \
    -define png:color-type=4 interlaced_grey_alpha16.png

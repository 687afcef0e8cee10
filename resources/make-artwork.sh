#!/usr/bin/env bash
# Draws the menu icons (16 x 16 PNG) and the About logo (200 x 206 progressive
# JPEG) with ImageMagick, each also at twice the size (NAME@2x) for screens of
# scale factor 2, drawn from the same shapes rather than enlarged. The results
# are committed; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p icons

# png SHAPES...: icons/$name.png at 16 x 16, and icons/$name@2x.png at 32 x 32
# with every coordinate doubled (the affine transform widens the lines too;
# pixel centres move from c to 2c + 0.5).
png() {
  convert -size 16x16 xc:none "$@" -define png:exclude-chunks=date,time "PNG32:icons/$name.png"
  convert -size 32x32 xc:none -affine 2,0,0,2,0.5,0.5 "$@" -define png:exclude-chunks=date,time \
    "PNG32:icons/$name@2x.png"
}

# Open: a yellow folder with its lid raised.
name=open png \
  -fill '#c89b2c' -stroke '#6b4f10' -draw 'polygon 1,4 6,4 7,5 13,5 13,13 1,13' \
  -fill '#f2cf5b' -draw 'polygon 3,7 15,7 13,13 1,13'

# Save as: a blue disk with a label and a shutter.
name=save png \
  -fill '#2f5fa8' -stroke '#17315a' -draw 'rectangle 1,1 14,14' \
  -fill '#ffffff' -stroke none -draw 'rectangle 3,2 12,7' \
  -fill '#9aa7b8' -draw 'rectangle 4,10 11,14' -fill '#17315a' -draw 'rectangle 9,11 10,13'

# Extract all: three stacked pictures and a green arrow leaving them.
name=extract png \
  -fill '#d8e6f5' -stroke '#3b5b80' -draw 'rectangle 5,1 14,8' -draw 'rectangle 3,3 12,10' \
  -fill '#8fc3ea' -draw 'rectangle 1,5 10,12' \
  -fill '#3f8f3a' -stroke none -draw 'polygon 2,10 2,13 9,13 9,15 13,11.5 9,8 9,10'

# Exit: a red disc with a white bar.
name=exit png \
  -fill '#c8322d' -stroke '#7a1512' -draw 'circle 7.5,7.5 7.5,1' \
  -fill '#ffffff' -stroke none -draw 'rectangle 4,6.5 11,8.5'

# About: a blue disc with an "i" made of a dot and a bar.
name=about png \
  -fill '#2d6fc8' -stroke '#123a73' -draw 'circle 7.5,7.5 7.5,1' \
  -fill '#ffffff' -stroke none -draw 'rectangle 6.5,3 8.5,5' -draw 'rectangle 6.5,6.5 8.5,12'

# Logo: a head-unit screen on a dark dashboard with a speed gauge and a
# picture strip, the skin being the screen's look.
# logo SCALE OUT: the logo at SCALE times 200 x 206.
logo() {
  local k=$1
  convert -size $((200 * k))x$((206 * k)) gradient:'#20304a'-'#0b0f18' \
    -affine "$k,0,0,$k,$(((k - 1) * 5))e-1,$(((k - 1) * 5))e-1" \
    -fill '#111722' -stroke '#5a6d8c' -strokewidth 3 -draw 'roundrectangle 14,30 186,150 10,10' \
    -fill '#1d4f7a' -stroke none -draw 'rectangle 24,40 176,140' \
    -fill '#2b78b0' -draw 'polygon 24,140 24,110 70,85 110,105 150,78 176,92 176,140' \
    -fill '#f0b43c' -draw 'circle 150,58 150,48' \
    -fill none -stroke '#e8eef8' -strokewidth 6 -draw 'arc 56,100 144,188 180,360' \
    -stroke '#ff5a3c' -strokewidth 4 -draw 'line 100,144 132,116' \
    -fill '#e8eef8' -stroke none -draw 'circle 100,144 100,138' \
    -fill '#8fa3c2' -draw 'rectangle 30,166 62,188' -draw 'rectangle 84,166 116,188' -draw 'rectangle 138,166 170,188' \
    -fill '#f0b43c' -draw 'rectangle 84,192 116,195' \
    -affine 1,0,0,1,0,0 \
    -fill '#e8eef8' -font DejaVu-Sans-Bold -pointsize $((18 * k)) -gravity north -annotate +0+$((6 * k)) 'ZORM' \
    -strip -interlace JPEG -quality 88 "$2"
}
logo 1 zorm_logo.jpg
logo 2 zorm_logo@2x.jpg

for f in zorm_logo.jpg zorm_logo@2x.jpg; do
  identify -verbose "$f" | grep -q 'Interlace: JPEG' || { echo "$f is not progressive" >&2; exit 1; }
done

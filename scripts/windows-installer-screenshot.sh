#!/usr/bin/env bash
# Starts the Windows setup program (make windows-installer) under Wine on a
# virtual X server, in a Wine prefix of its own, goes on to the page that
# chooses the folder and saves the setup window as docs/windows-installer.png
# (or OUT). Installs nothing: the setup program is cancelled.
# Usage: scripts/windows-installer-screenshot.sh [OUT]
# Needs the Debian packages xvfb, xdotool, x11-apps (xwd, xwininfo) and
# imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/windows-installer.png}
version=$(sed -n 's/^project(ZormSkinManager VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup=build-windows/zorm-skin-manager-$version-windows-x64-setup.exe

if [ "${INSIDE_XVFB:-}" != 1 ]; then
  [ -f "$setup" ] || { echo "$setup is not built; run: make windows-installer" >&2; exit 1; }
  for tool in xvfb-run xdotool xwd xwininfo; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages xvfb, xdotool, x11-apps)" >&2; exit 1; }
  done
  [ -x /usr/bin/convert ] || { echo "ImageMagick is missing (Debian package imagemagick)" >&2; exit 1; }
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

export WINEPREFIX="$PWD/build-windows/wine-installer-screenshot"
scripts/wine-run.sh "$setup" &
trap 'scripts/wine-run.sh wineboot --end-session >/dev/null 2>&1 || true; /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT

window=
for _ in $(seq 1 240); do
  window=$(xdotool search --name '^ZORM Skin Manager Setup$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "the setup window did not show" >&2; exit 1; }
# Welcome, then the licence (I Agree), then the folder.
sleep 2
xdotool key --window "$window" Return
sleep 1.5
xdotool key --window "$window" Return
sleep 2
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                                         /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
xwd -root | /usr/bin/convert xwd:- -crop "$geometry" +repage "$out"
echo "saved $out"

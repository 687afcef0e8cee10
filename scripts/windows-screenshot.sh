#!/usr/bin/env bash
# Starts the Windows window (build-windows/bin/zorm-skin-manager.exe) under
# Wine on a virtual X server with a skin open (examples/sample.gcf unless
# another is given), answers the box that says the skin opened, walks the
# list down to the second picture and back up to the first with the keyboard
# (the first's values painted over the second's, which are shorter in the
# sample), opens View > Overview, and saves the two windows side by side as
# docs/windows-window.png (or OUT).
# With --compare OTHER it chooses File > Compare with... and OTHER instead,
# opens the fifth picture side by side and saves the overview in compare
# mode beside that window (docs/windows-compare-view.png).
# With --import FOLDER it chooses File > Import Folder... and FOLDER instead,
# and saves the import dialog with its thumbnails beside row 2's side-by-side
# window (docs/windows-import-dialog.png).
# Usage: scripts/windows-screenshot.sh [--compare OTHER | --import FOLDER] [SKIN [OUT]]
# Needs `make windows` and the Debian packages xvfb, xdotool, x11-apps (xwd,
# xwininfo) and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."

inside=0
if [ "${1:-}" = "--inside" ]; then inside=1; shift; fi
mode=window
chosen=
case ${1:-} in
  --compare) mode=compare; chosen=$2; shift 2 ;;
  --import) mode=import; chosen=$2; shift 2 ;;
esac
skin=${1:-examples/sample.gcf}
case $mode in
  window) out=${2:-docs/windows-window.png} ;;
  compare) out=${2:-docs/windows-compare-view.png} ;;
  import) out=${2:-docs/windows-import-dialog.png} ;;
esac
program=${ZORM_WINDOWS_PROGRAM:-build-windows/bin/zorm-skin-manager.exe}

if [ $inside -eq 0 ]; then
  [ -f "$program" ] || { echo "$program is not built; run: make windows" >&2; exit 1; }
  [ -f "$skin" ] || { echo "no skin at $skin" >&2; exit 1; }
  for tool in xvfb-run xdotool xwd xwininfo convert; do
    command -v "$tool" >/dev/null ||
      { echo "$tool is missing (Debian packages xvfb, xdotool, x11-apps, imagemagick)" >&2; exit 1; }
  done
  mkdir -p "$(dirname "$out")"
  if [ $mode = window ]; then exec xvfb-run -a -s "-screen 0 1700x800x24" "$0" --inside "$skin" "$out"; fi
  exec xvfb-run -a -s "-screen 0 1900x900x24" "$0" --inside "--$mode" "$chosen" "$skin" "$out"
fi

# A prefix of its own: no window manager runs on the virtual server, so Wine
# draws the window frames itself ("Managed" off), as Windows would.
export WINEPREFIX="$PWD/build-windows/wine-screenshot"
scripts/wine-run.sh reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
scripts/wine-run.sh "$program" "$skin" &
trap 'scripts/wine-run.sh wineboot --end-session >/dev/null 2>&1 || true; wineserver -k 2>/dev/null || true' EXIT

# The X window of the first top-level window titled exactly $1.
window_titled() {
  for _ in $(seq 1 240); do
    local id
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.5
  done
  echo "no window titled '$1' appeared" >&2
  return 1
}

# Each window as it shows on the screen, grabbed while it is on top.
work=$(mktemp -d)
grab() {
  local geometry
  geometry=$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                                      /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
  xwd -root | convert xwd:- -crop "$geometry" +repage "$2"
}

# A message box takes keys only a moment after it shows.
info=$(window_titled 'Info')
sleep 1.5
xdotool key --window "$info" Return
main=$(window_titled 'ZORM Skin Manager v1.1')
sleep 1.5

# A path as Wine's dialogs take it: the root of the Linux file system is Z:.
windows_path() { echo "Z:$(realpath "$1" | tr / '\\')"; }

# Chooses the File menu's item whose access key is $1: Alt+F opens the
# menu, the key chooses the item.
file_menu_item() {
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
  xdotool key alt+f
  sleep 0.5
  xdotool key "$1"
}

# Types $chosen into the dialog titled $1 and confirms it.
choose_in_dialog() {
  local dialog
  dialog=$(window_titled "$1")
  sleep 1.5
  xdotool type --window "$dialog" "$(windows_path "$chosen")"
  xdotool key --window "$dialog" Return
}

# Saves the pictures $1 and $2 side by side as $out, and ends.
save_side_by_side() {
  convert "$1" -size 12x1 xc:'#3a6ea5' "$2" -background '#3a6ea5' +append "$out"
  rm -rf "$work"
  echo "saved $out"
  exit 0
}

if [ $mode = compare ]; then
  # File > Compare with...
  file_menu_item c
  choose_in_dialog 'Compare with'
  overview=$(window_titled "Overview: compared with $(basename "$chosen")")
  sleep 2
  # Moved clear of where the file dialog was: nothing repaints what a closed
  # window leaves on a server without a window manager.
  xdotool windowmove "$overview" 40 180
  sleep 1
  # The fifth picture, chosen from the grid with the keyboard.
  xdotool key --window "$overview" Tab Home Right Right Right Right
  sleep 1
  grab "$overview" "$work/overview.png"
  xdotool key --window "$overview" Return
  picture=$(window_titled 'Img-5: .*')
  sleep 3
  grab "$picture" "$work/picture.png"
  save_side_by_side "$work/overview.png" "$work/picture.png"
fi
if [ $mode = import ]; then
  # File > Import Folder...
  file_menu_item i
  choose_in_dialog 'Select Folder'
  review=$(window_titled 'Import Folder')
  sleep 2
  # Nothing repaints what the closed folder dialog covered, the new dialog
  # included, on a server without a window manager: the dialog is grabbed
  # moved clear of it, then put back where Wine placed it, so that the
  # pointer meets what Wine shows there.
  placed=$(xwininfo -id "$review" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
  xdotool windowmove "$review" 40 120
  sleep 2
  grab "$review" "$work/review.png"
  # shellcheck disable=SC2086  # two numbers
  xdotool windowmove "$review" $placed
  sleep 1
  # Img-3's row, double-clicked on its file name: rows are 45 pixels high
  # with their thumbnails at 96 dots per inch, the first centred 94 pixels
  # below the dialog's top.
  xdotool mousemove --window "$review" 260 $((94 + 2 * 45))
  sleep 0.5
  xdotool mousemove_relative 5 0
  sleep 0.5
  xdotool click 1
  sleep 0.1
  xdotool click 1
  picture=$(window_titled 'Img-3: .*')
  sleep 3
  grab "$picture" "$work/picture.png"
  save_side_by_side "$work/review.png" "$work/picture.png"
fi
xdotool key --window "$main" Down
sleep 1
xdotool key --window "$main" Up
sleep 1
grab "$main" "$work/main.png"
xdotool key --window "$main" ctrl+t
overview=$(window_titled 'Overview')
sleep 2
grab "$overview" "$work/overview.png"
save_side_by_side "$work/main.png" "$work/overview.png"

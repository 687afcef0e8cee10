#!/usr/bin/env bash
# Runs a Windows program under Wine, in the Windows build's own Wine prefix,
# quietly: the tests and `make windows` start the .exe programs through here.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$repo/build-windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: the prefix is made without asking for them. No menu
# builder: nothing a Windows program registers (shortcuts, file types)
# reaches the Linux desktop's menus and file types.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}"
wine=/usr/lib/wine/wine64
# A Wine session draws every window through the display its desktop process
# was started on. A program for another display (or for none, or the other
# way round) waits until that session has ended, which takes a few seconds
# after its last program; else its windows would have no driver.
session_display() {
  local pid environment
  for pid in $(pgrep -x explorer.exe 2>/dev/null); do
    # (a process may end while it is looked at)
    environment=$({ tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null) || continue
    grep -qxF "WINEPREFIX=$WINEPREFIX" <<<"$environment" || continue
    echo "display:$(sed -n 's/^DISPLAY=//p' <<<"$environment")"
    return
  done
}
running=$(session_display)
if [ -n "$running" ] && [ "$running" != "display:${DISPLAY:-}" ]; then
  /usr/lib/wine/wineserver -w
fi
# The prefix's settings, made once per prefix:
# - windows are left to Wine rather than to an X window manager: the tests run
#   on Xvfb, which has none, and a managed window waits two seconds for a
#   manager's answer each time it is hidden. Wine then draws the frames
#   itself, as Windows does;
# - Arial, Times New Roman and Courier New are drawn with the Liberation faces
#   of the same widths (fonts-liberation2), so text takes the room it takes on
#   Windows;
# - Wine's own Marlett, which draws the caption buttons' glyphs, and Tahoma,
#   the dialogs' face (fonts-wine), are put in the prefix's Fonts folder:
#   Debian's Wine 8 does not find its own TrueType faces where the package
#   puts them, and draws the buttons as the letters "0", "1" and "r" instead.
settings_done="$WINEPREFIX/.zorm-prefix-settings"
if [ ! -f "$settings_done" ]; then
  settings=$(mktemp --suffix=.reg)
  cat >"$settings" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
REG
  # As Windows spells it: the root of the Linux file system is Z:.
  if "$wine" regedit /S "Z:${settings//\//\\}" >/dev/null 2>&1; then
    for face in marlett tahoma tahomabd; do
      ln -sf "/usr/share/wine/fonts/$face.ttf" "$WINEPREFIX/drive_c/windows/Fonts/$face.ttf"
    done
    touch "$settings_done"
  fi
  rm -f "$settings"
fi
exec "$wine" "$@"

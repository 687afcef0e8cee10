#!/usr/bin/env bash
# Runs a Windows program under Wine, in the Windows build's own Wine prefix,
# quietly: the tests and `make windows` start the .exe programs through here.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$repo/build-windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: the prefix is made without asking for them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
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
# Windows are left to Wine rather than to an X window manager: the tests run
# on Xvfb, which has none, and a managed window waits two seconds for a
# manager's answer each time it is hidden. Wine then draws the frames itself,
# as Windows does. Set once per prefix.
if [ ! -f "$WINEPREFIX/.unmanaged-windows" ]; then
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 \
    && touch "$WINEPREFIX/.unmanaged-windows"
fi
exec "$wine" "$@"

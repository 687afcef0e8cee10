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
# Windows are left to Wine rather than to an X window manager: the tests run
# on Xvfb, which has none, and a managed window waits two seconds for a
# manager's answer each time it is hidden. Wine then draws the frames itself,
# as Windows does. Set once per prefix.
if [ ! -f "$WINEPREFIX/.unmanaged-windows" ]; then
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 \
    && touch "$WINEPREFIX/.unmanaged-windows"
fi
exec "$wine" "$@"

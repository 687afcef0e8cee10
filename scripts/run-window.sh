#!/usr/bin/env bash
# Starts the window built by `make build`. Without a display it says how to
# start it under a virtual X server instead.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${ZORM_PROGRAM:-build/bin/zorm-skin-manager}
if [ ! -x "$program" ]; then
  echo "$program is not built; run: make build" >&2
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "Start the window under a virtual X server with:"
  echo "  xvfb-run -a $program"
  echo "or take a screenshot of it with the sample skin open:"
  echo "  scripts/screenshot.sh"
  exit 0
fi

exec "$program"

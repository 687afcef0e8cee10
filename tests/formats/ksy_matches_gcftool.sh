#!/usr/bin/env bash
# Compiles docs/gcf.ksy with the Kaitai Struct compiler into a JavaScript
# parser and checks that it reads skins as gcftool reads them.
#
#   ksy_matches_gcftool.sh GCFTOOL KSY WORK_FOLDER [--read SKIN...] [--refuse SKIN...] [--wrap SKIN...]
#
# The npm packages of package.json, at the versions of package-lock.json, are
# installed into WORK_FOLDER (in the build folder) on the first run and
# whenever the lockfile changes; npm's cache lives there too. Without node or
# npm the test is skipped (exit 77).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
gcftool=$1 ksy=$2 work=$3
shift 3

for tool in node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed; docs/gcf.ksy is compiled and checked with node and npm"
    exit 77
  fi
done

modules="$work/modules"
mkdir -p "$modules"
if ! cmp -s "$here/package-lock.json" "$modules/installed-lock.json" || [ ! -d "$modules/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  rm -f "$modules/installed-lock.json"
  (cd "$modules" && npm_config_cache="$work/npm-cache" npm_config_update_notifier=false \
     npm ci --no-audit --no-fund --ignore-scripts --loglevel=error) || {
    echo "npm could not install the packages of $here/package-lock.json into $modules"
    exit 1
  }
  cp "$here/package-lock.json" "$modules/installed-lock.json"
fi

exec node "$here/compare_with_gcftool.js" "$modules" "$gcftool" "$ksy" "$work" "$@"

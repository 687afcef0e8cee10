#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format (.clang-format)
# makes of it; `scripts/check-format.sh --fix` formats them in place.
#
# The formatter is pinned to one major version: others break and align some
# lines differently, so the check would pass or fail by the machine it runs
# on. Only clang-format-14 is used, never whatever `clang-format` is.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly version=14
readonly formatter=clang-format-$version
command -v "$formatter" >/dev/null || scripts/install-deps.sh "$formatter"
if ! command -v "$formatter" >/dev/null; then
    echo "check-format: $formatter is needed (the Debian package $formatter)" >&2
    exit 2
fi
found=$("$formatter" --version | sed -nE 's/.*clang-format version ([0-9]+)\..*/\1/p')
if [[ "$found" != "$version" ]]; then
    echo "check-format: $formatter reports major version ${found:-unknown}, not $version" >&2
    exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == --fix ]]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi
"$formatter" --dry-run --Werror "${files[@]}"

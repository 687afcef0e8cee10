#!/usr/bin/env bash
# What the Windows build (gcftool and the window) needs beyond the Linux
# build: the mingw-w64 cross compiler (with windres for icons and manifests),
# Wine to run the result and a virtual X display for the window's tests, zlib
# for Windows, and the sources of GoogleTest and libspng to compile with the
# cross compiler. NSIS makes the setup program; Wine's own fonts (Marlett for
# the caption buttons, Tahoma) and Liberation (Arial's metrics) let Wine draw
# what Windows draws.
# Installs only what is missing; fetches the libspng source once.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build make
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
  binutils-mingw-w64-x86-64 wine64 xvfb xauth
  nsis fonts-wine fonts-liberation2
  googletest libcli11-dev nlohmann-json3-dev dpkg-dev
)
scripts/install-deps.sh "${packages[@]}"

# libspng is not built for Windows in Debian: its Debian source package is
# fetched from the archive (apt checks it against the signed index) into the
# build folder. A private package list keeps the machine's apt setup as it is.
spng_version=0.7.3-3
deps=build-windows/_deps
if [ ! -f "$deps/libspng/spng/spng.c" ]; then
  apt_dir="$PWD/$deps/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/download"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
  apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
               -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
  apt-get "${apt_options[@]}" update -qq
  (cd "$deps/download" && apt-get "${apt_options[@]}" source --download-only -qq "libspng=$spng_version")
  rm -rf "$deps/libspng"
  # The index apt checked vouches for the files; the signature key is not installed.
  dpkg-source -x "$deps/download/libspng_$spng_version.dsc" "$deps/libspng" >/dev/null 2>&1 \
    || { echo "cannot unpack the libspng source" >&2; exit 1; }
fi

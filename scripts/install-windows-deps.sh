#!/usr/bin/env bash
# What the Windows build (gcftool and the window) needs beyond the Linux
# build: the mingw-w64 cross compiler (with windres for icons and manifests),
# Wine to run the result and a virtual X display for the window's tests, zlib
# for Windows, and the sources of GoogleTest, libspng, libzip and Mbed TLS to
# compile with the cross compiler. NSIS makes the setup program; Wine's own
# fonts (Marlett for the caption buttons, Tahoma) and Liberation (Arial's
# metrics) let Wine draw what Windows draws.
# Installs only what is missing; fetches each library's source once.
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

# libspng, libzip (mod packs) and Mbed TLS (their SHA-256) are not built for
# Windows in Debian: their Debian source packages are fetched from the
# archive (apt checks them against the signed index) into the build folder,
# once each. A private package list keeps the machine's apt setup as it is.
deps=build-windows/_deps
apt_dir="$PWD/$deps/apt"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
listed=0

# fetch_source PACKAGE VERSION FOLDER FILE: unpacks PACKAGE's source into
# $deps/FOLDER unless FOLDER/FILE is there already.
fetch_source() {
  local package="$1" version="$2" folder="$3" file="$4"
  if [ -f "$deps/$folder/$file" ]; then return; fi
  if [ "$listed" -eq 0 ]; then
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/download"
    echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
    apt-get "${apt_options[@]}" update -qq
    listed=1
  fi
  (cd "$deps/download" && apt-get "${apt_options[@]}" source --download-only -qq "$package=$version")
  rm -rf "${deps:?}/$folder"
  # The index apt checked vouches for the files; the signature key is not installed.
  dpkg-source -x "$deps/download/${package}_$version.dsc" "$deps/$folder" >/dev/null 2>&1 \
    || { echo "cannot unpack the $package source" >&2; exit 1; }
}

fetch_source libspng 0.7.3-3 libspng spng/spng.c
fetch_source libzip 1.7.3-1 libzip lib/zip.h
fetch_source mbedtls 2.28.3-1 mbedtls library/sha256.c

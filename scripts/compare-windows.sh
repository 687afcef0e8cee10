#!/usr/bin/env bash
# The Windows gcftool, run under Wine, must do what the Linux gcftool does:
# the same output and exit status for info (text and JSON) and verify, the
# same bytes from save, and the same files from extract and export; on the
# sample skin and on one cut short. Needs both builds (make build, make windows).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
linux="$repo/build/bin/gcftool"
windows=("$repo/scripts/wine-run.sh" "$repo/build-windows/bin/gcftool.exe")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$repo/examples/sample.gcf" "$work/sample.gcf"
head -c 3000 "$repo/examples/sample.gcf" >"$work/cut.gcf"
failed=0

# Runs one command with both programs; $1 names the check, the rest are the
# arguments, with @ standing for the side's own output name.
same() {
  local check="$1"; shift
  local side status
  for side in linux windows; do
    local args=("${@//@/$work/$side}")
    set +e
    if [ "$side" = linux ]; then "$linux" "${args[@]}" >"$work/$side.out" 2>"$work/$side.err"
    else "${windows[@]}" "${args[@]}" >"$work/$side.out" 2>"$work/$side.err"; fi
    status=$?
    set -e
    echo "$status" >"$work/$side.status"
    # Paths in messages name each side's own output.
    sed -i "s|$work/$side|OUT|g" "$work/$side.out" "$work/$side.err"
  done
  for part in out err status; do
    if ! cmp -s "$work/linux.$part" "$work/windows.$part"; then
      echo "DIFFERS: $check (standard ${part/status/exit status})"
      diff "$work/linux.$part" "$work/windows.$part" | head -5 || true
      failed=1
    fi
  done
}

# Compares what both sides wrote: a file or a folder of files.
same_files() {
  local check="$1" name="$2"
  if ! diff -r "$work/linux$name" "$work/windows$name" >/dev/null 2>&1; then
    echo "DIFFERS: $check (files written)"
    failed=1
  fi
}

for skin in sample cut; do
  same "info $skin --json" info "$work/$skin.gcf" --json
  same "info $skin" info "$work/$skin.gcf"
  same "verify $skin" verify "$work/$skin.gcf"
  mkdir -p "$work/linux-$skin" "$work/windows-$skin"
  same "save $skin" save "$work/$skin.gcf" "@-$skin/saved.gcf" --replace "2=$repo/tests/data/bmpsuite/g/pal8.bmp"
  same "extract $skin" extract "$work/$skin.gcf" "@-$skin/extracted"
  same "export $skin" export "$work/$skin.gcf" "@-$skin/exported"
  same_files "save, extract and export of $skin" "-$skin"
done

# Mod packs, where the Linux build has them: the Windows build must too.
packs=""
if "$linux" pack --help >/dev/null 2>&1; then
  packs=" and mod packs"
  "$linux" save "$work/sample.gcf" "$work/edited.gcf" --replace "3=$repo/examples/round-trip/Img-3.png" \
    --replace "6=$repo/examples/compare/Img-6.png" >/dev/null
  same "pack" pack "$work/sample.gcf" "$work/edited.gcf" "@.gcfmod" --note $'Zwei Bilder, gr\xc3\xbcn'
  same_files "pack" ".gcfmod"
  # Both read the same pack from here on.
  cp "$work/linux.gcfmod" "$work/edit.gcfmod"
  head -c 200 "$work/edit.gcfmod" >"$work/cut.gcfmod"
  for pack in edit cut; do
    same "info $pack pack" info "$work/$pack.gcfmod"
    same "info $pack pack --json" info "$work/$pack.gcfmod" --json
  done
  same "apply --dry-run --json" apply "$work/edit.gcfmod" "$repo/examples/sample-v2.gcf" --dry-run --json
  same "apply" apply "$work/edit.gcfmod" "$repo/examples/sample-v2.gcf" "@-applied.gcf"
  same_files "apply" "-applied.gcf"
  same "apply cut pack" apply "$work/cut.gcfmod" "$repo/examples/sample-v2.gcf" "@-refused.gcf"
fi

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "Windows gcftool under Wine: same output, bytes and files as on Linux (sample and cut skins$packs)"

#!/usr/bin/env bash
# Peak memory and time of the commands that read two or three skins (diff,
# carry, pack, apply) on generated 290 MiB skins, against reading the same
# files with cat (warm: the files are read once before any run).
#   bench/two_skin_memory.sh [GCFTOOL] [MAKE_LARGE_SKIN] [WORK]
# defaults: build/bin/gcftool, build/bin/make-large-skin, build/two-skin-work.
# Build first: cmake --preset release -DZORM_BUILD_BENCH=ON && cmake --build
# build --target gcftool make-large-skin. WORK holds about 1.2 GB while it
# runs; the skins are kept for the next run (delete WORK when done).
#   ZORM_BENCH_REPETITIONS  runs per command, the fastest counts (default 5)
#
# BASE is the generator's skin; EDITED has three pictures replaced by others
# of the same size (one of another stored format); NEW has a fourth one
# replaced, as a firmware update would change it.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
gcftool="${1:-$root/build/bin/gcftool}"
generator="${2:-$root/build/bin/make-large-skin}"
work="${3:-$root/build/two-skin-work}"
repetitions="${ZORM_BENCH_REPETITIONS:-5}"

mkdir -p "$work"
base="$work/base.gcf" edited="$work/edited.gcf" new="$work/new.gcf" pack="$work/edit.gcfmod"
if [ ! -s "$new" ]; then
  "$generator" "$base" >/dev/null
  "$gcftool" extract "$base" "$work/pictures" >/dev/null
  p="$work/pictures"
  "$gcftool" save "$base" "$edited" --replace "4=$p/Img-21.bmp" --replace "1=$p/Img-7.bmp" \
    --replace "3=$p/Img-5.bmp" >/dev/null
  "$gcftool" save "$base" "$new" --replace "2=$p/Img-8.bmp" >/dev/null
  rm -rf "$p"
fi
rm -f "$pack"
"$gcftool" pack "$base" "$edited" "$pack" >/dev/null

# Prints "<seconds> <peak KiB>": the fastest of the runs' wall times, the
# largest of their peak resident sizes.
measure() {
  local best_s="" best_kib=0 log
  log="$(mktemp)"
  for _ in $(seq "$repetitions"); do
    local start="$EPOCHREALTIME"
    /usr/bin/time -f '%M' -o "$log" "$@" >/dev/null 2>&1 || true
    local s kib
    s="$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')"
    kib="$(tail -n 1 "$log")"
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s="$s"; fi
    if [ "$kib" -gt "$best_kib" ]; then best_kib="$kib"; fi
  done
  rm -f "$log"
  echo "$best_s $best_kib"
}

cat "$base" "$edited" "$new" > /dev/null  # warm
echo "Machine: $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg); gcftool: $gcftool"
echo "Skins: $(stat -c %s "$base") bytes each; pack: $(stat -c %s "$pack") bytes; fastest of $repetitions runs"
echo
read -r cat2_s _ < <(measure cat "$base" "$edited")
read -r cat3_s _ < <(measure cat "$base" "$edited" "$new")
read -r cat1_s _ < <(measure cat "$new")
echo "| Command | Time (s) | Peak RSS (MiB) | Read by cat (s) | Ratio |"
echo "|---|---:|---:|---:|---:|"
row() {
  local name="$1" reference="$2"
  shift 2
  read -r s kib < <(measure "$@")
  awk -v n="$name" -v s="$s" -v k="$kib" -v c="$reference" \
    'BEGIN { printf "| %s | %.3f | %.1f | %.3f | %.2f |\n", n, s, k / 1024, c, (c > 0 ? s / c : 0) }'
}
echo "| cat BASE EDITED | $cat2_s | | | |"
echo "| cat BASE EDITED NEW | $cat3_s | | | |"
echo "| cat NEW | $cat1_s | | | |"
row "diff BASE EDITED" "$cat2_s" "$gcftool" diff "$base" "$edited"
row "carry BASE EDITED NEW OUT" "$cat3_s" "$gcftool" carry "$base" "$edited" "$new" "$work/out.gcf"
row "pack BASE EDITED PACK" "$cat2_s" "$gcftool" pack "$base" "$edited" "$work/again.gcfmod"
row "apply PACK NEW OUT" "$cat1_s" "$gcftool" apply "$pack" "$new" "$work/out.gcf"
rm -f "$work/out.gcf" "$work/again.gcfmod"

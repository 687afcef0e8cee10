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

# Prints "<seconds> <cpu seconds> <peak KiB>": the fastest of the runs' wall
# times, the least of their processor times (user + system), the largest of
# their peak resident sizes. On a busy machine the processor time is the
# steadier figure.
measure() {
  local best_s="" best_cpu="" best_kib=0 log
  log="$(mktemp)"
  for _ in $(seq "$repetitions"); do
    local start="$EPOCHREALTIME"
    /usr/bin/time -f '%M %U %S' -o "$log" "$@" >/dev/null 2>&1 || true
    local s kib user sys cpu
    s="$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')"
    read -r kib user sys < <(tail -n 1 "$log")
    cpu="$(awk -v u="$user" -v k="$sys" 'BEGIN { printf "%.2f", u + k }')"
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s="$s"; fi
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then best_cpu="$cpu"; fi
    if [ "$kib" -gt "$best_kib" ]; then best_kib="$kib"; fi
  done
  rm -f "$log"
  echo "$best_s $best_cpu $best_kib"
}

cat "$base" "$edited" "$new" > /dev/null  # warm
echo "Machine: $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg); gcftool: $gcftool"
echo "Skins: $(stat -c %s "$base") bytes each; pack: $(stat -c %s "$pack") bytes; fastest of $repetitions runs"
echo
read -r cat2_s cat2_cpu _ < <(measure cat "$base" "$edited")
read -r cat3_s cat3_cpu _ < <(measure cat "$base" "$edited" "$new")
read -r cat1_s cat1_cpu _ < <(measure cat "$new")
echo "Reading the inputs with cat: BASE EDITED $cat2_s s ($cat2_cpu s processor), BASE EDITED NEW $cat3_s s" \
  "($cat3_cpu s), NEW $cat1_s s ($cat1_cpu s)"
echo "Ratio: the command's time over cat's time for the same inputs; carry and apply also write OUT (290 MiB, synced)"
echo
echo "| Command | Time (s) | Ratio | Processor (s) | Ratio | Peak RSS (MiB) |"
echo "|---|---:|---:|---:|---:|---:|"
row() {
  local name="$1" wall="$2" cpu="$3"
  shift 3
  read -r s c kib < <(measure "$@")
  awk -v n="$name" -v s="$s" -v c="$c" -v k="$kib" -v w="$wall" -v p="$cpu" \
    'BEGIN { printf "| %s | %.3f | %.2f | %.2f | %.1f | %.1f |\n", n, s, s / w, c, (p > 0 ? c / p : 0), k / 1024 }'
}
row "diff BASE EDITED" "$cat2_s" "$cat2_cpu" "$gcftool" diff "$base" "$edited"
row "carry BASE EDITED NEW --dry-run" "$cat3_s" "$cat3_cpu" "$gcftool" carry "$base" "$edited" "$new" --dry-run
row "carry BASE EDITED NEW OUT" "$cat3_s" "$cat3_cpu" "$gcftool" carry "$base" "$edited" "$new" "$work/out.gcf"
row "pack BASE EDITED PACK" "$cat2_s" "$cat2_cpu" "$gcftool" pack "$base" "$edited" "$work/again.gcfmod"
row "apply PACK NEW --dry-run" "$cat1_s" "$cat1_cpu" "$gcftool" apply "$pack" "$new" --dry-run
row "apply PACK NEW OUT" "$cat1_s" "$cat1_cpu" "$gcftool" apply "$pack" "$new" "$work/out.gcf"
rm -f "$work/out.gcf" "$work/again.gcfmod"

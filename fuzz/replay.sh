#!/usr/bin/env bash
# Memory-limited replay of the fuzz corpora with the libFuzzer build (ASan,
# UBSan): every seed, every regression input and, when present, the corpus a
# campaign grew in fuzz/findings/, each run once under
#   -rss_limit_mb   the whole process (ASan's own ~30 MB included), and
#   -malloc_limit_mb any single allocation: a size taken from a header that
#                    claims gigabytes fails here at once.
#
#   fuzz/replay.sh [TARGET...]        targets: those of fuzz/targets.txt
#
# Normalisation runs with a 1 MB allocation limit: no buffer is ever sized by
# a field, only by bytes the input really holds, and the inputs here are at
# most 64 KB. The decoder targets convert up to 1 MiB of pixels and encode up
# to 16 MiB, and load_skin also saves (up to 16 MiB) and reloads what it saved,
# so they get 64 MB; the load alone is measured by the heap bound of the plain
# replay (fuzz_load_skin --heap-bound, a CTest).
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=fuzz/targets.sh
source fuzz/targets.sh
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || mapfile -t targets < <(fuzz_targets)
for target in "${targets[@]}"; do require_fuzz_target "$target"; done

nice -n 19 cmake --preset fuzz >/dev/null
# Only the targets asked for: the preset also builds the window library and tools.
nice -n 19 cmake --build --preset fuzz -j2 --target "${targets[@]/#/fuzz_}" >/dev/null

# ASan keeps freed memory in a 256 MB quarantine by default, which a replay
# of hundreds of inputs fills; a small one lets the RSS tell live memory.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}

status=0
for target in "${targets[@]}"; do
    read -r -a seeds <<<"$(seeds_for "$target")"
    case $target in
        normalise) rss=128; malloc=1 ;;
        # A PNG is decoded whole: a header may claim up to the decoder's 256 MiB.
        decode_png) rss=512; malloc=256 ;;
        *) rss=256; malloc=64 ;;
    esac
    dirs=("${seeds[@]}" "fuzz/regressions/$target")
    [[ -d fuzz/findings/$target/corpus ]] && dirs+=("fuzz/findings/$target/corpus")
    mapfile -t files < <(find "${dirs[@]}" -type f ! -name '.*' | sort)
    log=$(mktemp)
    if /usr/bin/time -f '%M' -o "$log.rss" "build-fuzz/bin/fuzz_$target" \
        -rss_limit_mb=$rss -malloc_limit_mb=$malloc "${files[@]}" >"$log" 2>&1; then
        printf '%-10s %5d inputs  rss limit %4d MB  malloc limit %3d MB  peak rss %6.1f MB  ok\n' \
            "$target" "${#files[@]}" $rss $malloc "$(awk '{print $1 / 1024}' "$log.rss")"
    else
        printf '%-10s %5d inputs  FAILED, see %s\n' "$target" "${#files[@]}" "$log"
        grep -E 'ERROR|SUMMARY|Running' "$log" | tail -5
        status=1
        continue
    fi
    rm -f "$log" "$log.rss"
done
exit $status

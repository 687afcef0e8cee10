#!/usr/bin/env bash
# Fuzzing campaign: builds the "fuzz" preset (clang, libFuzzer, ASan, UBSan)
# and runs every target for MINUTES minutes, or only the targets named.
#
#   fuzz/run.sh MINUTES [TARGET...]      targets: those of fuzz/targets.txt
#   JOBS=2 fuzz/run.sh 15                run two targets at a time
#   NICE=0 TIMEOUT=60 fuzz/run.sh 15     priority and per-input timeout (s);
#                                        by default 19 and 10. The timeout is
#                                        wall-clock time: on a machine busy at
#                                        normal priority a niced target can
#                                        take 10 s over 0.3 s of work.
#
# Everything found goes to fuzz/findings/ (git-ignored):
#   findings/TARGET/corpus/    the grown corpus (seeds stay in fuzz/corpus/)
#   findings/TARGET/crash-*    crashing, leaking or timing-out inputs
#   findings/TARGET/log-*.txt  libFuzzer's output
#   findings/summary.txt       one line per target: seconds, executions, cov, ft, corpus, findings
# A run that stops on a finding is restarted until the target's time is used,
# so one finding does not end the campaign. Keep each finding as
# fuzz/regressions/TARGET/<what_it_shows>.bin once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: fuzz/run.sh MINUTES [TARGET...]" >&2
    exit 2
fi
minutes=$1
shift
# shellcheck source=fuzz/targets.sh
source fuzz/targets.sh
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || mapfile -t targets < <(fuzz_targets)
for target in "${targets[@]}"; do require_fuzz_target "$target"; done
jobs=${JOBS:-1}
niceness=${NICE:-19}
timeout=${TIMEOUT:-10}

nice -n 19 cmake --preset fuzz >/dev/null
# Only the targets asked for: the preset also builds the window library and tools.
nice -n 19 cmake --build --preset fuzz -j2 --target "${targets[@]/#/fuzz_}"

max_len_for() {
    case $1 in
        load_skin|verify|diff) echo 65536 ;;
        *) echo 32768 ;;
    esac
}

campaign() {
    local target=$1 out=fuzz/findings/$1
    mkdir -p "$out/corpus"
    local budget=$((minutes * 60)) used=0 round=0 start
    while ((used < budget)); do
        round=$((round + 1))
        start=$(date +%s)
        # shellcheck disable=SC2046
        nice -n "$niceness" "build-fuzz/bin/fuzz_$target" "$out/corpus" $(seeds_for "$target") \
            -max_total_time=$((budget - used)) -max_len="$(max_len_for "$target")" \
            -rss_limit_mb=1024 -malloc_limit_mb=512 -timeout="$timeout" -print_final_stats=1 \
            -artifact_prefix="$out/" >"$out/log-$round.txt" 2>&1 || true
        used=$((used + $(date +%s) - start))
    done
    local execs cov ft corpus found
    execs=$(grep -ho 'stat::number_of_executed_units: [0-9]*' "$out"/log-*.txt | awk '{s += $2} END {print s + 0}')
    cov=$(grep -h ' cov: ' "$out"/log-*.txt | tail -1 | sed -E 's/.* cov: ([0-9]+).*/\1/')
    ft=$(grep -h ' ft: ' "$out"/log-*.txt | tail -1 | sed -E 's/.* ft: ([0-9]+).*/\1/')
    corpus=$(find "$out/corpus" -type f | wc -l)
    found=$(find "$out" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
    printf '%s %s seconds=%d executions=%s cov=%s ft=%s corpus=%s findings=%s\n' \
        "$(date -u +%FT%TZ)" "$target" "$used" "$execs" "$cov" "$ft" "$corpus" "$found" | tee -a fuzz/findings/summary.txt
}

mkdir -p fuzz/findings
running=0
for target in "${targets[@]}"; do
    campaign "$target" &
    running=$((running + 1))
    if ((running >= jobs)); then
        wait -n
        running=$((running - 1))
    fi
done
wait

#!/usr/bin/env bash
# Runs the benchmarks on a large generated skin, made once under the build
# folder and reused. Build first: cmake --preset bench && cmake --build --preset bench
#   ZORM_BENCH_BUILD        build folder (default build-bench)
#   ZORM_BENCH_REPETITIONS  timed runs per operation (default 7)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZORM_BENCH_BUILD:-$root/build-bench}"
repetitions="${ZORM_BENCH_REPETITIONS:-7}"
work="$build/bench-work"
skin="$work/large-v1.gcf"  # bump the name when the generator changes

mkdir -p "$work"
if [ ! -s "$skin" ]; then
  "$build/bin/make-large-skin" "$skin.part"
  mv "$skin.part" "$skin"
fi

echo "Machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p'); load average $(cut -d' ' -f1-3 /proc/loadavg)"
if awk '{ exit !($1 > 1.0) }' /proc/loadavg; then
  echo "Note: other work is running; figures will be noisy."
fi
echo

gcftool=()
if [ -x "$build/bin/gcftool" ]; then gcftool=(--gcftool "$build/bin/gcftool"); fi
"$build/bin/skin-bench" --skin "$skin" --work "$work" --repetitions "$repetitions" "${gcftool[@]}"

if [ -x "$build/bin/show-bench" ]; then
  echo
  "$build/bin/show-bench" --skin "$skin" --repetitions "$repetitions"
fi

#!/usr/bin/env bash
# Runs the benchmarks on a large generated skin, made once under the build
# folder and reused, then the size curve on skins of 10 to 400 MiB. Build
# first: cmake --preset bench && cmake --build --preset bench
#   ZORM_BENCH_BUILD        build folder (default build-bench)
#   ZORM_BENCH_REPETITIONS  timed runs per operation (default 7)
#   ZORM_BENCH_CURVE        0 skips the size curve (default 1)
# The curve's figures land in BUILD/bench-work/curve.csv; bench/plot_curve.py
# draws them (python3-matplotlib; not needed by the build or the tests).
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

machine() {
  echo "Machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p'); load average $(cut -d' ' -f1-3 /proc/loadavg);" \
    "transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"
  if awk '{ exit !($1 > 1.0) }' /proc/loadavg; then
    echo "Note: other work is running; figures will be noisy."
  fi
}
machine
echo

"$build/bin/skin-bench" --skin "$skin" --work "$work" --repetitions "$repetitions" --gcftool "$build/bin/gcftool"

if [ "${ZORM_BENCH_CURVE:-1}" = 1 ]; then
  echo
  echo "Size curve: median of $repetitions runs each, in ms"
  curve="$work/curve.csv"
  echo "mib,info_ms,load_ms,huge_read_ms,save_ms,cp_sync_ms" > "$curve"
  for mib in 10 50 100 200 400; do
    sized="$work/curve-$mib.gcf"
    if [ ! -s "$sized" ]; then
      "$build/bin/make-large-skin" "$sized.part" --mib "$mib" >/dev/null
      mv "$sized.part" "$sized"
    fi
    "$build/bin/skin-bench" --skin "$sized" --work "$work/curve" --repetitions "$repetitions" \
      --gcftool "$build/bin/gcftool" --curve >> "$curve"
  done
  echo
  echo "| Skin | gcftool info | LoadSkin | read into huge-page buffer | gcftool save | cp + sync | save / (cp + sync) |"
  echo "|---:|---:|---:|---:|---:|---:|---:|"
  tail -n +2 "$curve" | awk -F, '{ printf "| %.0f MiB | %.1f | %.1f | %.1f | %.1f | %.1f | %.2f |\n", $1, $2, $3, $4, $5, $6, $5 / $6 }'
  echo
  echo "Plot: /usr/bin/python3 bench/plot_curve.py $curve docs/performance-curve.png"
fi

if [ -x "$build/bin/show-bench" ]; then
  echo
  "$build/bin/show-bench" --skin "$skin" --repetitions "$repetitions"
fi

if [ -x "$build/bin/window-bench" ]; then
  echo
  QT_QPA_PLATFORM=offscreen "$build/bin/window-bench" --skin "$skin" --repetitions 3
fi

if [ -x "$build/bin/overview-bench" ]; then
  echo
  QT_QPA_PLATFORM=offscreen "$build/bin/overview-bench" --repetitions "$repetitions"
fi

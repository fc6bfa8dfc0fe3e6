#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them; each area's runner prints its figures and ratios.
# Usage: scripts/bench.sh [area...]   (areas: folders of bench/, all by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh --bench
bash scripts/build.sh build-bench -DTK_BUILD_BENCH=ON -DTK_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
# Ratios of ours against the peers for the areas that have them, then any other benchmark.
python3 bench/ratios.py "$root/build-bench" "$@"
compared=" $(python3 bench/ratios.py --areas) "
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for exe in "$root"/build-bench/bench/*/bench_*; do
  area=$(basename "$(dirname "$exe")")
  case "$compared" in *" $area "*) continue ;; esac
  if [ $# -eq 0 ] || [[ " $* " == *" $area "* ]]; then
    echo "== $area: $(basename "$exe")"
    "$exe"
  fi
done

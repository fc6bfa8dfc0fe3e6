#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them; each area's runner prints its figures and ratios.
# A benchmark program that fails does not stop the others: each failure is named where it happens
# and again at the end, and the script then exits 1.
# Usage: scripts/bench.sh [area...]   (areas: folders of bench/, all by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh --bench
failed=()
bash scripts/build.sh build-bench -DTK_BUILD_BENCH=ON -DTK_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release || failed+=("the build (what built still runs)")
# Ratios of ours against the peers for the areas that have them, then any other benchmark.
python3 bench/ratios.py "$root/build-bench" "$@" || failed+=("bench/ratios.py (areas it names as failed)")
compared=" $(python3 bench/ratios.py --areas) "
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for exe in "$root"/build-bench/bench/*/bench_*; do
  area=$(basename "$(dirname "$exe")")
  case "$compared" in *" $area "*) continue ;; esac
  if [ $# -eq 0 ] || [[ " $* " == *" $area "* ]]; then
    echo "== $area: $(basename "$exe")"
    rc=0
    "$exe" || rc=$?
    if [ "$rc" -ne 0 ]; then
      echo "== $area: $(basename "$exe") failed (exit $rc)"
      failed+=("$area/$(basename "$exe") (exit $rc)")
    fi
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: ${#failed[@]}"
  printf '  %s\n' "${failed[@]}"
  exit 1
fi

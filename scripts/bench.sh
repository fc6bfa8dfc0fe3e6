#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them; each area's runner prints its figures and ratios.
# Usage: scripts/bench.sh [area...]   (areas: folders of bench/, all by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh --bench
bash scripts/build.sh build-bench -DTK_BUILD_BENCH=ON -DTK_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
areas=("$@")
if [ ${#areas[@]} -eq 0 ]; then
  for d in bench/*/; do areas+=("$(basename "$d")"); done
fi
for a in "${areas[@]}"; do
  if [ -x "bench/$a/run.sh" ]; then
    echo "== $a"
    bash "bench/$a/run.sh" "$root/build-bench/bench/$a"
  else
    for exe in "$root/build-bench/bench/$a"/bench_*; do
      [ -x "$exe" ] && { echo "== $a: $(basename "$exe")"; "$exe"; }
    done
  fi
done

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, integration and ui tests in build/,
# then each fuzz target for a short fixed time in build-fuzz/ (clang, ASan + UBSan).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
(cd build && ctest -j"$(nproc)" --output-on-failure --timeout 600) || rc=$?
CC=clang CXX=clang++ TK_TARGET=fuzz_all bash scripts/build.sh build-fuzz -DTK_BUILD_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
(cd build-fuzz && ctest -j"$(nproc)" -L fuzz --output-on-failure) || rc=$?
exit ${rc:-0}

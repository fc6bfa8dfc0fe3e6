#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, integration and ui tests in build/,
# then in build-fuzz/ (clang, ASan + UBSan) each fuzz target for a short fixed time and the native
# layers' tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
# Each test runs once: a test that fails now and then hides a fault and fails the run. Two
# real-program runs share the machine at a time.
(cd build && ctest -j"$(nproc)" --output-on-failure --timeout 600 --resource-spec-file "$root/cmake/TestResources.json") || rc=$?
# The fuzz build's sanitized libraries (ASan + UBSan) also run the tests of the native layers below
# the UI: use after free, overflows and undefined behaviour fail them there; clang also checks the
# lock annotations and the sanitized tests check which thread runs what.
CC=clang CXX=clang++ TK_TARGET="fuzz_all sanitized_tests" bash scripts/build.sh build-fuzz -DTK_BUILD_FUZZ=ON \
  -DTK_FUZZ_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
(cd build-fuzz && ctest -j"$(nproc)" -L fuzz --output-on-failure) || rc=$?
(cd build-fuzz && ASAN_OPTIONS=detect_leaks=0:suppressions="$root/fuzz/asan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest -j"$(nproc)" -LE fuzz --output-on-failure --timeout 900) || rc=$?
exit ${rc:-0}

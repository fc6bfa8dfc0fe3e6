#!/usr/bin/env bash
# Configures and builds one build folder. Usage: scripts/build.sh <dir> [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/tallik-ccache}
cmake -S "$root" -B "$root/$dir" -G Ninja -Wno-dev "$@" >/dev/null
cmake --build "$root/$dir" -j"$(nproc)" -- -k 0 | grep -vE '^\[[0-9]+/[0-9]+\] ' || true
test ${PIPESTATUS[0]} -eq 0

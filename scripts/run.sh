#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program's main job.
# Until the client executable exists, the main job is the foundation's self-check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
if [ -x build/tallik ]; then
  exec build/tallik "$@"
fi
echo "The client executable is not built yet; running the foundation self-check."
cd build && exec ctest -L unit -j"$(nproc)"

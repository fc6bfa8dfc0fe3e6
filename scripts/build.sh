#!/usr/bin/env bash
# Configures and builds one build folder. Usage: [TK_TARGET="<target>..."] scripts/build.sh <dir> [cmake options...]
# Ninja's progress lines are left out; errors and warnings show. Fails when the build fails.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/tallik-ccache}
# Paths under the checkout hash relative, so clones in other folders share the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-25G}
cmake -S "$root" -B "$root/$dir" -G Ninja -Wno-dev "$@" >/dev/null || exit 1
log=$(mktemp)
# TK_TARGET may name several targets, separated by spaces.
# shellcheck disable=SC2086
cmake --build "$root/$dir" -j"$(nproc)" ${TK_TARGET:+--target $TK_TARGET} -- -k 0 2>&1 | grep -vE '^\[[0-9]+/[0-9]+\] ' | tee "$log"
rc=${PIPESTATUS[0]}
if [ "$rc" != 0 ]; then
  # A short account last, where a long link line would otherwise end the log: what failed, why, and
  # the room the machine had.
  echo "== build of $dir failed (exit $rc) =="
  grep -E '^FAILED: |error:|Error |fatal|No space left|Killed|signal' "$log" | cut -c1-300 | head -40
  df -h "$root/$dir" | tail -1
  free -m | head -2
fi
rm -f "$log"
exit "$rc"

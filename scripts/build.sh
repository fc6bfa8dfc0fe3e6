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
# TK_TARGET may name several targets, separated by spaces.
# shellcheck disable=SC2086
cmake --build "$root/$dir" -j"$(nproc)" ${TK_TARGET:+--target $TK_TARGET} -- -k 0 2>&1 | grep -vE '^\[[0-9]+/[0-9]+\] '
exit "${PIPESTATUS[0]}"

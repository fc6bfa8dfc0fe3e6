#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program: devservice on loopback and tallik with
# its UI module (build/app), under Xvfb when no display is set. devservice prints each verification
# code it issues on this terminal (sign in with any mobile number and the printed code; a new
# number signs up). Arguments go to tallik. Both helpers end with tallik. TK_DEV_PORT chooses
# devservice's web API port (default 8443; the issue tracker takes the next one, the web pages the
# one after; 0: free ports chosen by the system). TK_SECOND_PROGRAM=1 starts a second tallik beside
# the first, on the same display with a home of its own (build/run/second): sign each in with its
# own number and one calls the other's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
layout=build/app
if [ ! -x "$layout/tallik" ]; then
  echo "The client executable is not built; running the foundation self-check."
  cd build && exec ctest -L unit -j"$(nproc)"
fi

run="$root/build/run"
mkdir -p "$run"
pids=()
# The programs of this run, by a mark in their environment: one that restarts itself (after a
# logout, say) goes on in a new process that keeps it.
marked() { grep -slzx "TK_RUN_MARK=$$.$1" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true; }
cleanup() { for p in "${pids[@]}" $(marked 1) $(marked 2); do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
trap 'exit 130' INT TERM

# A crash-report token for this run only, shared with devservice.
export TK_CRASH_TOKEN=${TK_CRASH_TOKEN:-$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')}
port=${TK_DEV_PORT:-8443}
# Crash reports on 6098, or on a free port too when TK_DEV_PORT is 0.
if [ "$port" = 0 ]; then export TK_CRASH_PORT=${TK_CRASH_PORT:-0}; else export TK_CRASH_PORT=${TK_CRASH_PORT:-6098}; fi
case "$port" in
  '' | *[!0-9]*) echo "TK_DEV_PORT=$port: not a port number" >&2; exit 2 ;;
esac
# devservice failed to start: say why, and what to do when a port is taken.
failed() {
  cat "$run/devservice.out" >&2
  if grep -q "in use" "$run/devservice.out"; then
    echo "A port devservice needs ($port, its neighbours or $TK_CRASH_PORT) is taken by another program." >&2
    echo "Choose others: TK_DEV_PORT=9443 (or 0 for free ports) and TK_CRASH_PORT=… bash scripts/run.sh" >&2
  fi
  exit 1
}
build/devservice/devservice --port "$port" --data-dir "$run/devservice" >"$run/devservice.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  grep -q "maps key" "$run/devservice.out" 2>/dev/null && break
  kill -0 "${pids[0]}" 2>/dev/null || failed
  sleep 0.1
done
ca=$(sed -n 's/^devservice: test CA at //p' "$run/devservice.out")
[ -n "$ca" ] || failed
# The ports devservice listens on (its own choice when TK_DEV_PORT is 0).
web=$(sed -n 's|^devservice: listening on https://[^:]*:\([0-9]*\).*|\1|p' "$run/devservice.out")
tracker=$(sed -n 's|^devservice: issue tracker at https://[^:]*:\([0-9]*\).*|\1|p' "$run/devservice.out")
[ -n "$web" ] && [ -n "$tracker" ] || failed
export TK_EXTRA_CA_FILE="$ca"
export TK_WEB_HOST="localhost:$web"
export TK_TRACKER_URL="https://localhost:$tracker"
crash=$(sed -n 's|^devservice: crash reports on \(https://[^ ]*\).*|\1|p' "$run/devservice.out")
export TK_CRASH_URL="${crash:-https://localhost:$TK_CRASH_PORT}"
export TK_WEB_SITE_URL="https://localhost:$web"
# The service's other origins (its listeners by address, the web pages, the outside services).
export TK_SERVICE_ORIGINS="$(sed -n 's/^devservice: service origins //p' "$run/devservice.out")"
# devservice signs the virtual-background plug-in package with a key of its own.
key=$(sed -n 's/^devservice: plug-in signing key at //p' "$run/devservice.out")
[ -n "$key" ] && [ -r "$key" ] && export TK_PLUGIN_KEY="$(tr -d ' \n' <"$key")"
# The program trusts the plug-in key it was built with: build it with devservice's key once.
if [ -n "${TK_PLUGIN_KEY:-}" ] && ! grep -qx "TK_PLUGIN_KEY:STRING=$TK_PLUGIN_KEY" build/CMakeCache.txt; then
  echo "Building the program with devservice's plug-in key"
  bash scripts/build.sh build -DTK_PLUGIN_KEY="$TK_PLUGIN_KEY"
fi
# The cloud-file, e-signature, maps and animated-image services: devservice's outside host, with its maps key.
outside=$(sed -n 's/^devservice: outside services at //p' "$run/devservice.out")
if [ -n "$outside" ]; then
  export TK_DROPBOX_API_HOST="$outside" TK_DROPBOX_CONTENT_HOST="$outside" TK_SIGN_API_HOST="$outside"
  export TK_SIGN_WEB_URL="$outside/signatures" TK_MAPS_HOST="$outside" TK_GIPHY_HOST="$outside"
  export TK_MAPS_KEY="$(sed -n 's/^devservice: maps key //p' "$run/devservice.out")"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$run/xvfb.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  export DISPLAY=":$n"
  echo "tallik: on the virtual display $DISPLAY (Xvfb; set DISPLAY to use a screen)"
else
  echo "tallik: on the display ${DISPLAY:-of QT_QPA_PLATFORM=$QT_QPA_PLATFORM}"
fi
sed -n 's/^devservice: web API demo account \([^ ]*\).*/devservice: demo account \1 (its code is printed here too)/p' "$run/devservice.out"
echo "devservice: web API on port $web, its log in $run/devservice.out"
# The verification codes, call challenges and QR sessions (with their approve command) devservice
# issues, here as it issues them.
tail -n +1 -F --pid=$$ "$run/devservice.out" 2>/dev/null |
  grep --line-buffered -E "^devservice: (verification code|call challenge|QR session)" &
pids+=($!)
TK_RUN_MARK=$$.1 "$layout/tallik" "$@" &
pids+=($!)
first=$!
case "${TK_SECOND_PROGRAM:-}" in
  '' | 0) ;;
  *)
    second="$run/second"
    mkdir -p "$second/home" "$second/xdg"
    chmod 700 "$second/xdg"
    HOME="$second/home" XDG_RUNTIME_DIR="$second/xdg" TK_RUN_MARK=$$.2 "$layout/tallik" "$@" &
    pids+=($!)
    echo "tallik: a second program with its data in $second/home/.tk (it ends with the first)"
    ;;
esac
status=0
wait "$first" || status=$?
# The run lasts while the first program runs, restarted or not.
while [ -n "$(marked 1)" ]; do sleep 1; done
exit "$status"

#!/usr/bin/env bash
# Hash rate of the proof-of-work search next to `openssl speed sha256` for 80-byte inputs on this
# machine. Usage: bench/engine/compare_openssl.sh BUILD_BENCH_DIR
set -euo pipefail
exe="$1/bench/engine/bench_engine"
ours=$("$exe" --benchmark_filter='BM_PreImageHash|BM_ProofOfWork/5' --benchmark_format=json |
  python3 -c 'import json,sys; d=json.load(sys.stdin)["benchmarks"]; print(" ".join("%s=%.0f" % (b["name"], b["hashes_per_second"]) for b in d))')
# openssl prints the throughput in 1000s of bytes per second for the given block size.
kbytes=$(openssl speed -seconds 2 -bytes 80 sha256 2>/dev/null | awk '/^sha256/ {print $2}' | sed 's/k$//')
theirs=$(python3 -c "print('%.0f' % (float('$kbytes') * 1000 / 80))")
echo "ours (hashes/s): $ours"
echo "openssl speed sha256, 80-byte blocks (hashes/s): $theirs"
python3 - "$ours" "$theirs" <<'PY'
import sys
ours = dict(p.split("=") for p in sys.argv[1].split())
theirs = float(sys.argv[2])
for name, rate in ours.items():
    print("%-22s %.2f of openssl" % (name, float(rate) / theirs))
PY

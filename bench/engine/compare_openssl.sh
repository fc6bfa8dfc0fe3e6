#!/usr/bin/env bash
# Raw SHA-256 digest rates of ours (one pre-image, and the proof-of-work search at difficulty 5)
# next to `openssl speed sha256` for 80-byte inputs on this machine. The hex-text hash of a request
# signature is printed on its own line: it builds a string per digest and is not compared.
# NOTE: openssl speed digests with EVP_Digest (a new context each time); ours reuse one context,
# as the search does.
# Usage: bench/engine/compare_openssl.sh BUILD_BENCH_DIR
set -euo pipefail
exe="$1/bench/engine/bench_engine"
ours=$("$exe" --benchmark_filter='BM_PreImageDigest|BM_PreImageHex|BM_ProofOfWork/5' --benchmark_format=json |
  python3 -c 'import json,sys; d=json.load(sys.stdin)["benchmarks"]; print(" ".join("%s=%.0f" % (b["name"], b["hashes_per_second"]) for b in d))')
# openssl prints the throughput in 1000s of bytes per second for the given block size.
kbytes=$(openssl speed -seconds 2 -bytes 80 sha256 2>/dev/null | awk '/^sha256/ {print $2}' | sed 's/k$//')
theirs=$(python3 -c "print('%.0f' % (float('$kbytes') * 1000 / 80))")
echo "openssl speed sha256, 80-byte blocks, raw digests (hashes/s): $theirs"
python3 - "$ours" "$theirs" <<'PY'
import sys
ours = dict(p.split("=") for p in sys.argv[1].split())
theirs = float(sys.argv[2])
for name, rate in ours.items():
    rate = float(rate)
    if name.startswith("BM_PreImageHex"):
        print("%-22s %12.0f hashes/s  (hex text: not compared)" % (name, rate))
    else:
        print("%-22s %12.0f hashes/s  %.2f of openssl" % (name, rate, rate / theirs))
PY

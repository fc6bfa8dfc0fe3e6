#!/usr/bin/env python3
"""Runs the benchmarks side by side and prints how each peer compares with ours.

Usage: bench/ratios.py BUILD_BENCH_DIR [area ...]
A ratio above 1 means ours is faster (the peer's time per iteration divided by ours).
"""
import json
import os
import re
import subprocess
import sys

# area -> (binary, [(case label, our benchmark name, {peer: peer benchmark name})])
AREAS = {
    "json": ("json/bench_json", [
        (f"{op} {doc}", f"{op}_Tallik/{i}",
         {p: f"{op}_{p}/{i}" for p in ("RapidJSON", "Nlohmann", "Simdjson")})
        for op in ("Parse", "Write") for i, doc in ((0, "twitter"), (1, "citm_catalog"))
    ]),
    "log": ("log/bench_log", [
        ("disabled call", "BM_Ours_Disabled", {"spdlog": "BM_Spdlog_Disabled"}),
        ("enabled call, 1 thread", "BM_Ours_Enabled/iterations:1000000/threads:1",
         {"spdlog": "BM_Spdlog_Enabled/iterations:1000000/threads:1"}),
        ("enabled call, 4 threads", "BM_Ours_Enabled/iterations:1000000/threads:4",
         {"spdlog": "BM_Spdlog_Enabled/iterations:1000000/threads:4"}),
        ("sustained to file", "BM_Ours_Sustained/200000/real_time",
         {"spdlog": "BM_Spdlog_Sustained/200000/real_time"}),
    ]),
    "http": ("http/bench_http", [
        ("HTTPS download 256 MiB", "BM_HTTPDownloader/16384/iterations:3/real_time",
         {"curl": "BM_Curl/iterations:3/real_time", "Beast": "BM_Beast/iterations:3/real_time"}),
    ]),
    "ws": ("ws/bench_ws", [
        (f"WebSocket echo 1 KiB, {n} in flight", f"WSEcho1KiB/tallik/{n}/real_time",
         {"Beast": f"WSEcho1KiB/beast/{n}/real_time"}) for n in (1, 64)
    ]),
}

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def run(binary):
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"_median$", "", b["name"])
        # CPU time for calls measured on the calling thread, wall time for the rest.
        t = b["real_time"] if "real_time" in name or "Sustained" in name else b["cpu_time"]
        times[name] = t * UNIT_NS[b["time_unit"]]
    return times


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    areas = [a for a in sys.argv[2:] if a in AREAS] if len(sys.argv) > 2 else list(AREAS)
    for area in areas:
        binary, cases = AREAS[area]
        path = os.path.join(root, "bench", binary)
        if not os.path.exists(path):
            print(f"== {area}: {path} not built")
            continue
        times = run(path)
        print(f"== {area}")
        for label, ours, peers in cases:
            if ours not in times:
                continue
            parts = [f"ours {times[ours] / 1e3:.3f} us"]
            for peer, name in peers.items():
                if name in times:
                    parts.append(f"{peer} x{times[name] / times[ours]:.2f}")
            print(f"  {label}: " + ", ".join(parts))
    return 0


if __name__ == "__main__":
    sys.exit(main())

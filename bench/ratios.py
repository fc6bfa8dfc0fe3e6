#!/usr/bin/env python3
"""Runs the benchmarks side by side and prints how each peer compares with ours.

Usage: bench/ratios.py BUILD_BENCH_DIR [area ...]
       bench/ratios.py --areas   (the areas it compares)
A ratio above 1 means ours is faster (the peer's time per iteration divided by ours).
Every area runs each contender once per round in one process (A B C A B C ...); the ratio is taken
round by round and printed as the median with the range over the rounds. Exits 1 when an area's
program failed or is missing.
"""
import json
import os
import re
import subprocess
import sys

# Ours keeps number texts: RapidJSON also parses with numbers kept as strings, the like work.
JSON_PEERS = (("RapidJSON", "RapidJSON"), ("RapidJSON numbers as strings", "RapidJSONNumbersAsStrings"),
              ("Nlohmann", "Nlohmann"), ("Simdjson", "Simdjson"))
JSON_DOCS = ("twitter", "citm_catalog", "canada", "mesh", "numbers")
SPDLOG = {"spdlog": "Spdlog"}

# Interleaved areas: area -> (binary, [(case label, case name, our contender, {peer: contender})]).
HTTP_PEERS = {"curl": "curl", "Beast": "beast", "Beast async": "beast_async"}
INTERLEAVED = {
    "json": ("json/bench_json", [
        (f"{op} {doc}", f"{op}/{doc}", "Tallik",
         {p: name for p, name in JSON_PEERS if op == "Parse" or "strings" not in p})
        for op in ("Parse", "Write") for doc in JSON_DOCS
    ] + [
        (f"Parse one object of {n} members", f"ParseManyKeys/{n}", "Tallik", {"RapidJSON": "RapidJSON"})
        for n in (1000, 100000)
    ] + [
        # Once first in the process and once after every other case's parsers used the heap.
        ("Parse one object of 1000000 members, first in the process", "ParseManyKeysFirst/1000000", "Tallik",
         {"RapidJSON": "RapidJSON"}),
        ("Parse one object of 1000000 members, after the other parsers", "ParseManyKeys/1000000", "Tallik",
         {"RapidJSON": "RapidJSON"}),
    ]),
    "log": ("log/bench_log", [
        ("disabled call", "Disabled", "Ours", SPDLOG),
        ("caller time of a call, 1 thread", "Call1Thread", "Ours", SPDLOG),
        ("caller time of a call, 4 threads", "Call4Threads", "Ours", SPDLOG),
        ("200000 lines until all are in the file, 1 thread", "ToFile1", "Ours", SPDLOG),
        ("200000 lines until all are in the file, 4 threads", "ToFile4", "Ours", SPDLOG),
    ]),
    "http": ("http/bench_http", [
        ("HTTPS download 256 MiB, 128 KiB reads", "HTTPSDownload256MiB", "tallik", HTTP_PEERS),
        ("HTTPS download 256 MiB, 16 KiB reads", "HTTPSDownload256MiB", "tallik_16k", HTTP_PEERS),
    ]),
    "desktop": ("desktop/bench_desktop", [
        ("I420 1280x720 to RGBA", "I420ToRgba1280x720", "WinTexture", {"sws_scale": "sws_scale"}),
        ("1 M tasks from 4 threads, window queue", "Tasks1M4Threads", "WindowQueue",
         {"invokeMethod": "invokeMethod"}),
    ]),
    "tkd_nic": ("tkd_nic/bench_tkd_nic", [
        (f"decode {src} for a 40x40 view at ratio 2", f"NicDecode{src}", "tallik",
         {"full decode + QImage::scaled": "scaled"}) for src in ("JPEG1000x500", "JPEG3000x2000", "PNG1000x500")
    ]),
    "utils": ("utils/bench_utils", [
        ("1 M phone numbers to digits", "Uniform1M", "tallik",
         {"libphonenumber NormalizeDigitsOnly": "NormalizeDigitsOnly",
          "QRegularExpression strip": "QRegularExpression"}),
    ]),
    "assets": ("assets/bench_assets", [
        ("24 tinted 20x20 icons per paint", "TintedIcons24", "store",
         {"QIcon(svg).pixmap() per paint": "QIcon", "kept QIcon, pixmap() per paint": "keptQIcon"}),
    ]),
    "tkd": ("tkd/bench_tkd", [
        ("100,000 callbacks drained into models", "Callbacks100k", "context",
         {"invokeMethod per event": "invokeMethod"}),
        ("1 M calls of a bound export", "Call1M", "bound", {"direct call": "direct"}),
    ]),
    "ux": ("ux/bench_ux", [
        (f"10 M tasks from {n} thread{'s' if n > 1 else ''}, window queue", f"PostDrain10M/producers:{n}", "UxQueue",
         {"mutex + deque": "MutexDeque", "boost::lockfree::queue": "BoostLockfree"}) for n in (1, 4)
    ]),
    "nic": ("nic/bench_nic", [
        ("1,000 image-cache hits", "ImageCacheHit1000", "ImageCache", {"mutex + unordered_map": "MutexUnorderedMap"}),
    ]),
    "chat": ("chat/bench_chat", [
        ("round trip A -> devservice -> B -> A", "RoundTrip", "devservice",
         {"raw TLS relay over the same four legs": "TLSRelay"}),
    ]),
    "ws": ("ws/bench_ws", [
        (f"WebSocket echo 1 KiB, {n} in flight", f"WSEcho1KiB/{n}", "tallik",
         {"Beast": "beast", "Beast async": "beast_async"}) for n in (1, 64)
    ]),
}

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def bench_env():
    """The benchmarks' environment: Qt draws offscreen where no display is set."""
    env = dict(os.environ)
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
    return env


ROUND = re.compile(r"^(?P<case>.+)/(?P<who>[^/]+)/round:(?P<round>\d+)(?:/.*)?$")


def run_rounds(binary):
    """{case: {contender: {round: time in ns}}}, {case: {contender: {counter: [values]}}} and the
    benchmarks outside the rounds of one run.

    Wall time, except CPU time on the calling threads for names without real_time: the log calls'
    caller time; the others are single-threaded or use real time. The counters kept are the peak
    heap (peak_MB) and CPU shares (names with cpu_us).
    """
    out = subprocess.run([binary, "--benchmark_format=json"], check=True, capture_output=True,
                         text=True, env=bench_env()).stdout
    times, counters, others = {}, {}, []
    for b in json.loads(out)["benchmarks"]:
        if b.get("error_occurred"):
            continue
        m = ROUND.match(b["name"])
        if not m:
            others.append(b)
            continue
        t = (b["real_time"] if "real_time" in b["name"] else b["cpu_time"]) * UNIT_NS[b["time_unit"]]
        times.setdefault(m["case"], {}).setdefault(m["who"], {})[int(m["round"])] = t
        for key, value in b.items():
            if key == "peak_MB" or "cpu_us" in key:
                counters.setdefault(m["case"], {}).setdefault(m["who"], {}).setdefault(key, []).append(value)
    return times, counters, others


def median(values):
    v = sorted(values)
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def print_interleaved(area, binary, cases):
    times, counters, others = run_rounds(binary)
    print(f"== {area} (interleaved)")
    for label, case, us, peers in cases:
        contenders = times.get(case, {})
        ours = contenders.get(us)
        if not ours:
            continue
        t = median(ours.values())
        if t >= 1e6:
            parts = [f"ours {t / 1e6:.1f} ms"]
        elif t >= 1e3:
            parts = [f"ours {t / 1e3:.3f} us"]
        else:
            parts = [f"ours {t:.2f} ns"]
        for peer, who in peers.items():
            theirs = contenders.get(who, {})
            ratios = [theirs[r] / ours[r] for r in ours if r in theirs]
            if ratios:
                parts.append(f"{peer} x{median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f}, "
                             f"{len(ratios)} rounds)")
        # Peak heap of one parse and CPU per item, where the benchmark measures them.
        case_counters = counters.get(case, {})
        names = sorted({k for who in case_counters.values() for k in who})
        for key in names:
            shown = [(name, case_counters[who][key]) for name, who in [("ours", us)] + list(peers.items())
                     if key in case_counters.get(who, {})]
            parts.append(key.replace("_", " ") + " " + ", ".join(f"{name} {median(v):.2f}" for name, v in shown))
        print(f"  {label}: " + ", ".join(parts))
    for b in others:
        extra = ", ".join(f"{k} {v:.4g}" for k, v in b.items()
                          if isinstance(v, float) and k not in ("real_time", "cpu_time", "iterations"))
        print(f"  {b['name']}: {b['real_time']:.4g} {b['time_unit']}" + (f", {extra}" if extra else ""))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    known = list(INTERLEAVED)
    if sys.argv[1] == "--areas":
        print(" ".join(known))
        return 0
    root = sys.argv[1]
    areas = [a for a in sys.argv[2:] if a in known] if len(sys.argv) > 2 else known
    failed = []
    for area in areas:
        binary, cases = INTERLEAVED[area]
        path = os.path.join(root, "bench", binary)
        if not os.path.exists(path):
            print(f"== {area}: {path} not built")
            failed.append(area)
            continue
        try:
            print_interleaved(area, path, cases)
        except subprocess.CalledProcessError as e:
            print(f"== {area}: {binary} failed (exit {e.returncode})")
            print(e.stderr[-2000:] if e.stderr else "")
            failed.append(area)
    if failed:
        print("== failed: " + " ".join(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes seeds of the json_parse target from the sample documents in testdata/json: slices of each
document's own text (elements and members cut out whole, arrays shortened), so the escapes, number
forms and spacing stay as they are. Replaces the sample_* files of the seed folder.
    python3 fuzz/tools/slice_json_seeds.py
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SRC = os.path.join(ROOT, "testdata", "json")
OUT = os.path.join(ROOT, "fuzz", "common_json", "json_parse.seeds")


def end_of_value(t, i):
    """Index after the value that starts at t[i] (no leading space)."""
    c = t[i]
    if c == '"':
        i += 1
        while t[i] != '"':
            i += 2 if t[i] == "\\" else 1
        return i + 1
    if c in "[{":
        depth = 0
        while True:
            c = t[i]
            if c == '"':
                i = end_of_value(t, i)
                continue
            if c in "[{":
                depth += 1
            elif c in "]}":
                depth -= 1
                if depth == 0:
                    return i + 1
            i += 1
    while i < len(t) and t[i] not in ",]} \t\r\n":
        i += 1
    return i


def skip_space(t, i):
    while t[i] in " \t\r\n":
        i += 1
    return i


def items(t, i):
    """(start, end) of each element of the array, or each "key": value member of the object, at t[i]."""
    close = "]" if t[i] == "[" else "}"
    i = skip_space(t, i + 1)
    while t[i] != close:
        start = i
        if close == "}":
            i = skip_space(t, end_of_value(t, i))
            i = skip_space(t, i + 1)  # the colon
        i = end_of_value(t, i)
        yield start, i
        i = skip_space(t, i)
        if t[i] == ",":
            i = skip_space(t, i + 1)


def member(t, obj, key):
    """Start of the value of key in the object at t[obj]."""
    for s, e in items(t, obj):
        k_end = end_of_value(t, s)
        if t[s + 1:k_end - 1] == key:
            return skip_space(t, skip_space(t, k_end) + 1)
    raise KeyError(key)


def shortened(t, arr, n):
    """The array at t[arr] with its first n elements."""
    parts = [t[s:e] for s, e in list(items(t, arr))[:n]]
    open_, close = t[arr], "]" if t[arr] == "[" else "}"
    return open_ + ",".join(parts) + close


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.startswith("sample_"):
            os.remove(os.path.join(OUT, f))
    seeds = {}
    t = open(os.path.join(SRC, "twitter.json"), encoding="utf-8").read()
    statuses = member(t, skip_space(t, 0), "statuses")
    for n, (s, e) in enumerate(list(items(t, statuses))[:4]):
        seeds["twitter_status%d" % n] = t[s:e]
    v = member(t, 0, "search_metadata")
    seeds["twitter_metadata"] = t[v:end_of_value(t, v)]

    t = open(os.path.join(SRC, "citm_catalog.json"), encoding="utf-8").read()
    root = skip_space(t, 0)
    for key in ("areaNames", "seatCategoryNames", "topicSubTopics"):
        v = member(t, root, key)
        seeds["citm_" + key] = "{\"%s\": %s}" % (key, shortened(t, v, 40))
    seeds["citm_events"] = "{\"events\": %s}" % shortened(t, member(t, root, "events"), 6)
    seeds["citm_performances"] = shortened(t, member(t, root, "performances"), 4)

    t = open(os.path.join(SRC, "canada.json"), encoding="utf-8").read()
    feature = next(items(t, member(t, skip_space(t, 0), "features")))[0]
    geometry = member(t, feature, "geometry")
    rings = [s for s, _ in list(items(t, member(t, geometry, "coordinates")))[:50]]
    ring = max(rings, key=lambda r: sum(1 for _ in items(t, r)))
    seeds["canada_ring"] = ('{"type":"Feature","properties":{"name":"Canada"},'
                            '"geometry":{"type":"Polygon","coordinates":[%s]}}' % shortened(t, ring, 400))

    t = open(os.path.join(SRC, "mesh.json"), encoding="utf-8").read()
    root = skip_space(t, 0)
    parts = []
    for s, e in items(t, root):
        k_end = end_of_value(t, s)
        v = skip_space(t, skip_space(t, k_end) + 1)
        parts.append("%s: %s" % (t[s:k_end], shortened(t, v, 300) if t[v] == "[" else t[v:e]))
    seeds["mesh"] = "{" + ", ".join(parts) + "}"

    t = open(os.path.join(SRC, "numbers.json"), encoding="utf-8").read()
    seeds["numbers"] = shortened(t, skip_space(t, 0), 1000)

    for name, text in seeds.items():
        with open(os.path.join(OUT, "sample_%s.json" % name), "w", encoding="utf-8", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()

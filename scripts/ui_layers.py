#!/usr/bin/env python3
"""Counts how the UI module's folders (tallik/src/Tallik/<folder>) include each other.

  scripts/ui_layers.py [--tree <repo>] [--pairs] [--mutual] [--from A] [--to B]

Prints the directed folder-to-folder include pairs, the mutual ones, the files per folder, the
screen files that start web requests themselves and those calling raw bindings. An include is
resolved as the compiler would: a quoted one beside the including file first, then under the
UI module's include roots.
"""
import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
# A screen starting a web request: the UI framework's request objects or its client's calls.
REQUEST = re.compile(r'\bRestApi::get\(|\bTkdREST\w*(Request|Uploader)\b|\bPerforms::\w+\(|\bServerRequest\b')
# A raw binding: a call through the context's bound tkd_* entry points.
BINDING = re.compile(r'\bzaz(\.|->)[a-z]+_\w+\(')


def folders_of(tree):
    base = os.path.join(tree, 'tallik', 'src', 'Tallik')
    roots = [os.path.join(tree, 'tallik', r) for r in ('src', 'core/src')]
    # Further roots: the module's own subfolders that hold a Tallik/ tree (the kit, navigation).
    for name in sorted(os.listdir(os.path.join(tree, 'tallik'))):
        sub = os.path.join(tree, 'tallik', name, 'src')
        if os.path.isdir(os.path.join(sub, 'Tallik')) and sub not in roots:
            roots.append(sub)
    return base, roots


def owner(path, roots):
    """The folder a file belongs to: <Name> for tallik/src/Tallik/<Name>/..., the component's name
    (kit, navigation, core) for a file of another root, "(top)" for tallik/src/Tallik/*, or None."""
    for r in roots:
        t = os.path.join(r, 'Tallik') + os.sep
        if path.startswith(t):
            component = os.path.basename(os.path.dirname(r))
            if component != 'tallik':
                return component
            rest = path[len(t):].split(os.sep)
            return rest[0] if len(rest) > 1 else '(top)'
    return None


def scan(tree):
    base, roots = folders_of(tree)
    files = defaultdict(list)
    for r in roots:
        for d, _, names in os.walk(os.path.join(r, 'Tallik')):
            for n in names:
                if n.endswith(('.h', '.cpp', '.hpp', '.inc')):
                    p = os.path.join(d, n)
                    files[owner(p, roots)].append(p)
    edges = defaultdict(set)  # (from, to) -> files
    requests, bindings = [], []
    for f, paths in files.items():
        for p in paths:
            text = open(p, encoding='utf-8', errors='replace').read()
            if REQUEST.search(text):
                requests.append(p)
            if BINDING.search(text):
                bindings.append(p)
            for inc in INCLUDE.findall(text):
                target = None
                beside = os.path.join(os.path.dirname(p), inc)
                if os.path.isfile(beside):
                    target = os.path.normpath(beside)
                else:
                    for r in roots:
                        c = os.path.join(r, inc)
                        if os.path.isfile(c):
                            target = c
                            break
                if target is None:
                    continue
                o = owner(target, roots)
                if o and o != f:
                    edges[(f, o)].add(os.path.relpath(p, tree))
    return files, edges, requests, bindings


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tree', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    ap.add_argument('--pairs', action='store_true', help='list every directed pair with its file count')
    ap.add_argument('--from', dest='src')
    ap.add_argument('--to', dest='dst')
    ap.add_argument('--order', help='folders low to high, space-separated: lists the includes that go up')
    a = ap.parse_args()
    tree = os.path.abspath(a.tree)
    files, edges, requests, bindings = scan(tree)
    if a.order:
        rank = {n: i for i, n in enumerate(a.order.split())}
        up = 0
        for (s, d), fs in sorted(edges.items()):
            if s in rank and d in rank and rank[d] > rank[s]:
                for x in sorted(fs):
                    print(f'{s} -> {d}: {x}')
                    up += 1
        print(f'{up} files include a folder above their own')
        return 1 if up else 0
    if a.src or a.dst:
        for (s, d), fs in sorted(edges.items()):
            if (not a.src or s == a.src) and (not a.dst or d == a.dst):
                for x in sorted(fs):
                    print(f'{s} -> {d}: {x}')
        return 0
    feature = lambda n: n not in (None, '(top)', 'core')
    pairs = {k: v for k, v in edges.items() if feature(k[0]) and feature(k[1])}
    mutual = sorted({tuple(sorted(k)) for k in pairs if (k[1], k[0]) in pairs})
    print(f'directed folder pairs: {len(pairs)}')
    print(f'mutual pairs: {len(mutual)}')
    for m in mutual:
        print(f'  {m[0]} <-> {m[1]}  ({len(pairs[m])} / {len(pairs[(m[1], m[0])])} files)')
    print('files per folder:')
    for f in sorted(files, key=lambda x: (x is None, str(x))):
        print(f'  {f}: {len(files[f])}')
    print(f'files starting web requests: {len(requests)}')
    print(f'files calling raw bindings: {len(bindings)}')
    if a.pairs:
        for (s, d), fs in sorted(pairs.items()):
            print(f'  {s} -> {d}: {len(fs)}')
    return 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""include_layers: draws the layers of the source tree from its own #include lines.

Every source file belongs to a part: its top folder (core, board, save, sound, screens,
services, app) or, under platform/, the engine core (platform) and its sub-folders
(platform/services, platform/text, platform/sdl, platform/headless). A part depends on another
when one of its files includes a file of the other. Parts that depend on each other in a circle
share a layer; every other part sits one layer above the highest part it uses. The drawing
lists the layers from the top down with what each part uses.

Run:  python3 tools/include_layers.py [ROOT]   (ROOT: the checkout, default the current folder)
"""

import argparse
import os
import re
import sys
from collections import defaultdict

PARTS = ["app", "screens", "services", "core", "board", "save", "sound", "platform"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def part_of(path):
    """The part a repository path belongs to, or None for files outside the game and engine."""
    pieces = path.split("/")
    if pieces[0] == "platform" and len(pieces) > 2:
        return "platform/" + pieces[1]
    return pieces[0] if pieces[0] in PARTS else None


def read_edges(root):
    edges = defaultdict(set)
    files = defaultdict(int)
    for top in PARTS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                src = part_of(rel)
                if src is None:
                    continue
                files[src] += 1
                here = os.path.dirname(rel)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        inc = m.group(1)
                        # An include is written from the root ("core/GameManager.h") or next to
                        # the file ("Widgets.h" inside platform/).
                        target = inc if os.path.exists(os.path.join(root, inc)) else os.path.normpath(
                            os.path.join(here, inc)).replace(os.sep, "/")
                        dst = part_of(target)
                        if dst and dst != src:
                            edges[src].add(dst)
    return edges, files


def layers(edges, parts):
    # Strongly connected parts (Tarjan) share a layer.
    index, low, stack, on, groups, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            groups.append(sorted(group))

    for p in sorted(parts):
        if p not in index:
            visit(p)
    group_of = {p: i for i, g in enumerate(groups) for p in g}
    level = {}
    for i, g in enumerate(groups):  # Tarjan gives groups with their dependencies first
        uses = {group_of[w] for p in g for w in edges[p]} - {i}
        level[i] = 1 + max((level[u] for u in uses), default=-1)
    return groups, level


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("root", nargs="?", default=".", help="the checkout (default: the current folder)")
    root = ap.parse_args().root
    edges, files = read_edges(root)
    parts = set(files)
    if not parts:
        sys.exit(f"include_layers: no sources of the game under {root}")
    groups, level = layers(edges, parts)
    by_level = defaultdict(list)
    for i, g in enumerate(groups):
        by_level[level[i]].append(g)
    width = max(len(p) for p in parts) + 2
    for lv in sorted(by_level, reverse=True):
        print(f"layer {lv}")
        for g in sorted(by_level[lv]):
            circle = "  (use each other)" if len(g) > 1 else ""
            for p in g:
                uses = ", ".join(sorted(edges[p])) or "-"
                print(f"  {p:<{width}} {files[p]:>3} files  uses: {uses}{circle}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Folder include graph of game/: which folder's files include which other folder's headers.

Prints every cycle between folders with the include lines that make it, and exits 1 when there
is one (0 when the folders form layers). Files directly in game/ (the registry, the battle
wiring) sit above every folder and are left out. `--allow FILE` names edges ("a -> b", one a
line, # comments) still to be cut: they are left out of the search, and an allowed edge that
no longer exists is an error too, so the list only shrinks.
  scripts/include-cycles.py [root=game] [--allow FILE] [--graph]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_graph(root):
    """{folder: {other folder: [(file, line number, header), ...]}} for the folders of root."""
    name = os.path.basename(os.path.normpath(root))
    graph = {}
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        edges = graph.setdefault(folder, {})
        for dirpath, _, files in os.walk(path):
            for f in sorted(files):
                if not f.endswith((".h", ".hpp", ".cpp", ".cc")):
                    continue
                file = os.path.join(dirpath, f)
                with open(file, encoding="utf-8", errors="replace") as fh:
                    text = fh.read()
                for m in INCLUDE.finditer(text):
                    parts = m.group(1).split("/")
                    if len(parts) < 3 or parts[0] != name or parts[1] == folder:
                        continue
                    if not os.path.isdir(os.path.join(root, parts[1])):
                        continue
                    line = text.count("\n", 0, m.start()) + 1
                    edges.setdefault(parts[1], []).append((os.path.relpath(file, os.path.dirname(root)), line, m.group(1)))
    return graph


def cycles(graph):
    """The strongly connected components with more than one folder (Tarjan), each sorted."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(out)


def read_allowed(path):
    allowed = []
    with open(path, encoding="utf-8") as fh:
        for n, raw in enumerate(fh, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            parts = [p.strip() for p in line.split("->")]
            if len(parts) != 2 or not all(parts):
                raise SystemExit(f"{path}:{n}: expected 'folder -> folder', got '{line}'")
            allowed.append((parts[0], parts[1], n))
    return allowed


def main(argv):
    args, allow_file, i = [], None, 0
    while i < len(argv):
        if argv[i] == "--allow" and i + 1 < len(argv):
            allow_file = argv[i + 1]
            i += 2
            continue
        if not argv[i].startswith("--"):
            args.append(argv[i])
        i += 1
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game")
    graph = folder_graph(root)
    if "--graph" in argv:
        for folder, edges in sorted(graph.items()):
            print(f"{folder} -> {' '.join(sorted(edges)) or '(none)'}")
    status = 0
    for a, b, n in read_allowed(allow_file) if allow_file else []:
        if b not in graph.get(a, {}):
            print(f"{allow_file}:{n}: {a} -> {b} is allowed but no longer exists: remove the line")
            status = 1
        else:
            del graph[a][b]
    found = cycles(graph)
    for comp in found:
        print("include cycle between " + ", ".join(comp) + ":")
        members = set(comp)
        for a in comp:
            for b, sites in sorted(graph[a].items()):
                if b in members:
                    file, line, header = sites[0]
                    more = f" (and {len(sites) - 1} more)" if len(sites) > 1 else ""
                    print(f"  {a} -> {b}: {file}:{line} includes {header}{more}")
    if not found and not status:
        print(f"no include cycle between the folders of {os.path.normpath(root)}")
    return 1 if found or status else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

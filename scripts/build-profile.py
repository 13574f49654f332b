#!/usr/bin/env python3
"""Where a build's time goes, from ninja's own records.

    scripts/build-profile.py [BUILD_DIR] [--top N]

Reads the jobs of the last run in BUILD_DIR/.ninja_log and the dependency graph
(`ninja -t graph`), and prints: the sum of job times (the CPU a build needs; over J cores it
bounds a -jJ build from below) and its share by kind, the critical path (the longest chain of
jobs that wait on each other; no core count makes the build shorter), and the longest jobs. Job times
are wall times: measure on a machine whose cores are not all busy, or read them as upper
bounds.
"""
import collections
import os
import re
import subprocess
import sys


def read_log(build):
    """Jobs of the last run in the log: output -> (start ms, end ms)."""
    runs = [[]]
    prev_end = -1
    path = os.path.join(build, ".ninja_log")
    if not os.path.isfile(path):
        sys.exit(f"no {path}: build there first")
    with open(path) as f:
        if not f.readline().startswith("# ninja log"):
            sys.exit("not a ninja log: " + build)
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 5:
                continue
            start, end = int(parts[0]), int(parts[1])
            # Jobs are written as they finish, so end times only grow within one run.
            if end < prev_end:
                runs.append([])
            prev_end = end
            runs[-1].append((start, end, parts[3], parts[4]))
    # A job with several outputs has a line per output: count it once (same command hash).
    jobs, seen = {}, set()
    for start, end, out, cmd in runs[-1]:
        if (start, end, cmd) not in seen:
            seen.add((start, end, cmd))
            jobs[out] = (start, end)
    return jobs


def read_graph(build):
    dot = subprocess.run(["ninja", "-C", build, "-t", "graph"], capture_output=True, text=True,
                         check=True).stdout
    label = {}
    edges = collections.defaultdict(list)  # node -> nodes it feeds
    for m in re.finditer(r'"(0x[0-9a-f]+)" \[label="([^"]*)"', dot):
        label[m.group(1)] = m.group(2)
    for m in re.finditer(r'"(0x[0-9a-f]+)" -> "(0x[0-9a-f]+)"', dot):
        edges[m.group(1)].append(m.group(2))
    return label, edges


def kind(out):
    if "fuzz-objects/" in out or "/fuzz_" in out:
        return "fuzzers"
    if out.endswith(".gch"):
        return "precompiled headers"
    if out.endswith(".o"):
        top = out.split("/", 1)[0]
        return "compile " + (top if top in ("engine", "game", "app", "tests", "bench", "tools") else "other")
    if out.endswith(".a"):
        return "archive"
    if out.endswith(".so") or out.startswith("bin/"):
        return "link"
    return "other"


def main():
    args = sys.argv[1:]
    top = 15
    if "--top" in args:
        i = args.index("--top")
        top = int(args[i + 1])
        del args[i:i + 2]
    build = args[0] if args else "build"
    jobs = read_log(build)
    if not jobs:
        sys.exit("no jobs in " + build + "/.ninja_log")
    total = sum(e - s for s, e in jobs.values())
    wall = max(e for _, e in jobs.values()) - min(s for s, _ in jobs.values())
    by_kind = collections.Counter()
    count = collections.Counter()
    for out, (s, e) in jobs.items():
        by_kind[kind(out)] += e - s
        count[kind(out)] += 1
    print(f"jobs: {len(jobs)}  sum of job times: {total / 1000:.1f} s  wall: {wall / 1000:.1f} s"
          f"  (sum / 15 = {total / 15000:.1f} s, sum / 4 = {total / 4000:.1f} s)")
    for k, v in by_kind.most_common():
        print(f"  {k:22s} {v / 1000:8.1f} s  {count[k]:4d} jobs")

    # Critical path: longest chain through the graph, weighting each output by its job time.
    label, edges = read_graph(build)
    ids = {v: k for k, v in label.items()}
    cost = {}
    for node, name in label.items():
        t = jobs.get(name)
        cost[node] = (t[1] - t[0]) if t else 0
    preds = collections.defaultdict(list)
    for a, bs in edges.items():
        for b in bs:
            preds[b].append(a)
    memo = {}
    sys.setrecursionlimit(100000)

    def longest(node):
        if node in memo:
            return memo[node]
        best, via = 0, None
        for p in preds.get(node, ()):
            v = longest(p)[0]
            if v > best:
                best, via = v, p
        memo[node] = (best + cost[node], via)
        return memo[node]

    end = max(label, key=lambda n: longest(n)[0])
    path = []
    n = end
    while n is not None:
        if cost[n]:
            path.append((label[n], cost[n]))
        n = longest(n)[1]
    print(f"critical path: {longest(end)[0] / 1000:.1f} s")
    for name, c in reversed(path):
        print(f"  {c / 1000:7.1f} s  {name}")
    print(f"longest {top} jobs:")
    for out, (s, e) in sorted(jobs.items(), key=lambda kv: kv[1][0] - kv[1][1])[:top]:
        print(f"  {(e - s) / 1000:7.1f} s  {out}")


if __name__ == "__main__":
    main()

#!/usr/bin/env bash
# Builds and runs every benchmark in one go and prints their figures side by side with their
# references (save latency, stage generation, simulation step and whole stages against game
# time, render and interface frame times, telemetry client against the official Node client).
# Not part of the tests: run it on a quiet machine.
#   scripts/bench.sh [filter]      filter: a word in the program name, e.g. "sim"
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTURNSTRIKE_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
filter="${1:-}"
for b in build/bin/bench_*; do
  name=$(basename "$b")
  [ -n "$filter" ] && [[ "$name" != *"$filter"* ]] && continue
  echo "=== $name"
  case "$name" in
    bench_telemetry) "$b" ;;
    *) "$b" --benchmark_counters_tabular=true 2>/dev/null || "$b" ;;
  esac
  echo
done

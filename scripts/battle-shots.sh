#!/usr/bin/env bash
# Pictures of real battles, headless (no display needed): the game itself plays each arena at a
# mid stage and each boss stage, and frames are saved a few seconds in, at each screen shape the
# game supports: DIR/<W>x<H>/ with a contact-sheet.png each.
#   scripts/battle-shots.sh [DIR] [SIZES]   (default: shots, "540x960 540x1170 768x1024 1280x720")
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-shots}"
sizes="${2:-540x960 540x1170 768x1024 1280x720}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target battle-shots-real sounds -j"${TS_JOBS:-$(nproc)}"
for size in $sizes; do
  ./build/bin/battle-shots-real --out "$out/$size" --size "$size"
done
echo "pictures in $out/<size> (see contact-sheet.png in each)"

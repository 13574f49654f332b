#!/usr/bin/env bash
# Pictures of battles, headless (no display needed): DIR/staged holds a posed fight on each
# arena and each boss built from the game's prefabs; DIR/real holds frames of the game itself
# playing those arenas and boss stages. Each folder has a contact-sheet.png of all its pictures.
#   scripts/battle-shots.sh [DIR]     (default: shots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-shots}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target battle-shots battle-shots-real sounds -j"$(nproc)"
./build/bin/battle-shots --out "$out/staged"
./build/bin/battle-shots-real --out "$out/real"
echo "pictures in $out/staged and $out/real (see contact-sheet.png in each)"

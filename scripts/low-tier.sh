#!/usr/bin/env bash
# The game on the quality tier of a 600 MB phone against a large device's, in one run: the bot
# plays the same seeded stages headless (no GL: the simulation alone) and in a window (Xvfb,
# Mesa's software GL: simulation and drawing), with the device memory forced by
# --set deviceMemoryMB. Prints the cost of a frame (wall time over frames, the bot does not wait
# for the frame rate) and the peak resident memory of each run.
#   scripts/low-tier.sh [STAGES]      (default 1-3; the build must exist: scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
STAGES="${1:-1-3}"
BIN=build/bin/turnstrike
[ -x "$BIN" ] || { echo "low-tier: build first (scripts/build.sh)" >&2; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

# run NAME MEMORY_MB [xvfb] ARGS...: one bot run; prints its line of figures.
run() {
  local name=$1 mb=$2 wrap=()
  shift 2
  if [ "$1" = xvfb ]; then
    wrap=(xvfb-run -a -s "-screen 0 1280x1024x24")
    shift
  fi
  local dir="$OUT/$name-$mb"
  mkdir -p "$dir"
  local start end
  start=$(date +%s.%N)
  env SDL_AUDIODRIVER=dummy /usr/bin/time -f "%M" -o "$dir/rss" "${wrap[@]}" "$BIN" --save-dir "$dir" --seed 11 \
    --set deviceMemoryMB="$mb" --autoplay --stages "$STAGES" "$@" > "$dir/log" 2>&1 || true
  end=$(date +%s.%N)
  local game tier
  game=$(grep -o 'after [0-9.]* s of game time' "$dir/log" | tail -1 | awk '{print $2}')
  tier=$(grep -o 'quality tier [0-9]: [a-z0-9 ]*multisampling' "$dir/log" | tail -1 || true)
  awk -v n="$name" -v mb="$mb" -v w="$start" -v e="$end" -v g="${game:-0}" -v rss="$(tail -1 "$dir/rss")" -v t="$tier" \
    'BEGIN { f = g * 60; ms = f > 0 ? (e - w) * 1000 / f : 0
             printf "  %-9s %6d MB device  %5.0f frames  %6.2f ms/frame  peak RSS %6.1f MB  %s\n", n, mb, f, ms, rss / 1024, t }'
}

echo "Stages $STAGES, seed 11; tier 0 (600 MB: 20 fps target, no multisampling) against tier 2 (8 GB: 60 fps, 4x)"
run headless 600 --headless
run headless 8192 --headless
if command -v xvfb-run >/dev/null 2>&1; then
  run window 600 xvfb --window
  run window 8192 xvfb --window
else
  echo "  window: no xvfb-run (scripts/setup.sh installs it)"
fi

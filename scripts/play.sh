#!/usr/bin/env bash
# Sets up, builds and plays Turnstrike. In a desktop session it opens the game window; on a
# machine without a display it plays headless and logs its progress.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/bin/turnstrike "$@"
fi
echo "play: no display, running headless"
exec ./build/bin/turnstrike --headless --frames 3600 "$@"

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
echo "play: no display, the bot plays the first five stages headless"
# The bot keeps its own save, away from a player's progress, unless told otherwise.
case " $* " in
  *" --save-dir"*) exec ./build/bin/turnstrike --headless --autoplay --stages 1-5 "$@" ;;
  *) exec ./build/bin/turnstrike --headless --autoplay --stages 1-5 --save-dir "${TMPDIR:-/tmp}/turnstrike-autoplay" "$@" ;;
esac

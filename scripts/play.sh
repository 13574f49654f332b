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
# The bot keeps its own save, away from a player's progress, unless told otherwise. It is the
# user's own folder (a fixed name in /tmp belongs to whoever made it first) and starts empty
# each time (a save past stage 5 would leave the bot nothing to play).
case " $* " in
  *" --save-dir"*) exec ./build/bin/turnstrike --headless --autoplay --stages 1-5 "$@" ;;
esac
save="${XDG_STATE_HOME:-$HOME/.local/state}/turnstrike-autoplay"
rm -rf "$save"
mkdir -p "$save"
echo "play: the bot's save and log are in $save"
exec ./build/bin/turnstrike --headless --autoplay --stages 1-5 --save-dir "$save" "$@"

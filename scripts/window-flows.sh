#!/usr/bin/env bash
# Plays the touch and battle-flow cases in a real window on a virtual X display, with real
# pointer and key events (xdotool), and writes a screenshot after each step into OUT_DIR:
# back and pause keys, a swipe that starts on a hint panel, taps under a full-screen ad and
# its close button over the pause button, a finger already down where the pause screen opens,
# the revive and the revived hero, taps under the claim video, and SIGTERM ending the run.
#   ./scripts/window-flows.sh [OUT_DIR]      (default build/window-flows)
# Needs: xvfb, xdotool, imagemagick (import). Builds nothing: run ./scripts/build.sh first.
# The window is 540 x 960; the positions below are window pixels from the top left, where the
# home screen, the battle screens and the sponsor card draw their controls at that size.
set -uo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-build/window-flows}
GAME=build/bin/turnstrike
[ -x "$GAME" ] || { echo "build first: ./scripts/build.sh" >&2; exit 1; }
for t in Xvfb xdotool import; do command -v $t >/dev/null || { echo "needs $t (apt-get install xvfb xdotool imagemagick)" >&2; exit 1; }; done
rm -rf "$OUT" && mkdir -p "$OUT"
SAVE="$OUT/save"

DISP=":$((300 + RANDOM % 400))"
Xvfb "$DISP" -screen 0 1280x1920x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
sleep 1
x() { DISPLAY=$DISP xdotool "$@"; }
# The window is given the X input focus before each event (no window manager runs here). A
# battle pauses when the window loses focus; `import -window` and xdotool's events do not take
# it (checked), so this script plays with that on. A tool that does take the focus would pause
# the battle: start the game with --keep-playing-unfocused then.
focus() { x windowfocus "$WIN" 2>/dev/null; }
tap() { focus; x mousemove --window "$WIN" "$1" "$2" click 1; sleep 0.3; }
press() { focus; x mousemove --window "$WIN" "$1" "$2" mousedown 1; }
release() { x mouseup 1; }
swipe() {  # x1 y1 x2 y2
  local i n=8
  focus
  x mousemove --window "$WIN" "$1" "$2" mousedown 1
  for i in $(seq 1 $n); do x mousemove --window "$WIN" $(($1 + ($3 - $1) * i / n)) $(($2 + ($4 - $2) * i / n)); sleep 0.02; done
  x mouseup 1
}
key() { focus; x key --window "$WIN" "$1"; sleep 0.4; }
N=0
shot() { N=$((N + 1)); local f; f=$(printf "%s/%02d-%s.png" "$OUT" "$N" "$1"); DISPLAY=$DISP import -window "$WIN" "$f"; echo "  $f"; }
# Waits (at most $1 s) until a screen dims the battle: the bottom band of the window darkens
# under a screen's backdrop (the revive offer, the end screen).
wait_screen() {
  local i m
  for i in $(seq "$1"); do
    m=$(DISPLAY=$DISP import -window "$WIN" -crop 540x200+0+760 +repage -format "%[fx:mean]" info: 2>/dev/null || echo 1)
    awk "BEGIN{exit !($m < 0.3)}" && return 0
    sleep 1
  done
  echo "  (no screen came within $1 s)"
}
start() {
  SDL_AUDIODRIVER=dummy DISPLAY=$DISP "$GAME" --save-dir "$SAVE" --seed 7 "$@" >"$OUT/window-run.log" 2>&1 &
  PID=$!
  WIN=""
  for _ in $(seq 50); do
    WIN=$(DISPLAY=$DISP xdotool search --pid "$PID" 2>/dev/null | head -n 1)
    [ -n "$WIN" ] && break
    sleep 0.2
  done
  [ -n "$WIN" ] || { echo "no game window (see $OUT/window-run.log)" >&2; exit 1; }
}

echo "1. a save that has completed three stages (the bot plays them headless)"
"$GAME" --autoplay --stages 1-3 --save-dir "$SAVE" --seed 7 >"$OUT/autoplay.log" 2>&1 || { echo "autoplay failed" >&2; exit 1; }

echo "2. home screen: Escape closes the settings and the weapon choice"
start
sleep 6
shot home
tap 498 48            # settings (its interstitial comes over it at this stage)
sleep 0.6
shot settings-and-ad
sleep 2.4
tap 489 51            # the card's X, over the settings button
sleep 0.8
shot ad-closed-settings-below
key Escape
sleep 0.6
shot escape-closed-settings
tap 270 602           # PLAY
sleep 1
shot weapon-choice
key Escape
sleep 0.8
shot escape-back-to-lobby

echo "3. battle: a swipe that starts on the start hint panel moves the hero"
tap 270 602
sleep 1
tap 270 662           # no thanks: a random weapon
sleep 1.5
shot battle-start-hint
swipe 270 705 420 705
sleep 0.5
shot swiped-on-the-hint

echo "4. a finger held where the pause screen's close button opens; P pauses under it; release"
press 478 268         # where the settings' close button will be
key p                 # pause: the settings open under the finger (an interstitial may come over them)
sleep 0.8
release
sleep 0.4
shot p-paused-released-on-its-close
sleep 2.2
tap 489 51            # a card's X if one came, over the pause button
sleep 0.6
shot after-card
key p
sleep 0.8
shot p-resumed

echo "5. the hero falls: the revive offer, its video, and the hero standing at once"
wait_screen 120
sleep 0.6
shot revive-offer
tap 270 575           # revive, for a video
sleep 0.6
shot revive-video
sleep 5.2
tap 489 51            # the card's X once the reward is earned
sleep 0.4
shot revived
sleep 1.2
shot revived-a-second-later
echo "   the hero falls again: straight to the end screen of a loss"
sleep 4
wait_screen 150
sleep 1.2
shot end-screen

echo "6. the claim video: taps where NO THANKS lies reach nothing; its X takes the multiplied reward"
tap 270 610           # claim
sleep 0.6
shot claim-video
tap 270 698           # where NO THANKS lies under the card
tap 270 698
sleep 5
shot video-reward-earned
tap 489 51
sleep 0.5
shot video-closed-reward-paid
sleep 2.5
shot home-again

echo "7. SIGTERM: a clean stop"
kill -TERM "$PID"
t0=$(date +%s.%N)
wait "$PID"
rc=$?
t1=$(date +%s.%N)
echo "  exit $rc after $(awk "BEGIN{printf \"%.2f\", $t1 - $t0}") s; $(grep -c 'stopped by signal 15' "$SAVE/turnstrike.log") 'stopped by signal 15' line(s) in the log"
echo "screenshots in $OUT"

#!/usr/bin/env bash
# The bot plays a campaign headless (stages 1-20 by default) with every battle recorded, then
# each replay is played back headless in its own temporary save and checked. Exit 0 when every
# replay matches its recording. The bot plays in developer mode (gold for every upgrade, videos
# count as watched) so that the campaign reaches its last stage whatever the tuning of the day;
# TS_CAMPAIGN_FLAGS="" plays it as a new player instead.
#   scripts/replay-campaign.sh [stages=1-20] [seed=1] [out dir]
set -euo pipefail
cd "$(dirname "$0")/.."
stages="${1:-1-20}"
seed="${2:-1}"
out="${3:-$(mktemp -d -t turnstrike-campaign-XXXXXX)}"
bin=build/bin/turnstrike
[ -x "$bin" ] || ./scripts/build.sh
mkdir -p "$out"
rm -f "$out"/campaign*.tsr
echo "playing stages $stages (seed $seed), replays in $out"
set +e
rm -rf "$out/save"
# shellcheck disable=SC2086
nice "$bin" --headless --autoplay --stages "$stages" --seed "$seed" --save-dir "$out/save" ${TS_CAMPAIGN_FLAGS---developer} \
  --record "$out/campaign.tsr" --report "$out/report.json" --log-level warn 2>"$out/play.log"
played=$?
set -e
[ "$played" -le 1 ] || { echo "the campaign run failed (exit $played), see $out/play.log"; exit 1; }
ok=0 bad=0
for f in $(ls "$out"/campaign*.tsr | sort -V); do
  size=$(stat -c %s "$f")
  if line=$(nice "$bin" --headless --replay "$f" --log-level error 2>>"$out/replay.log"); then
    ok=$((ok + 1)); mark=ok
  else
    bad=$((bad + 1)); mark=FAILED
  fi
  printf "%-7s %-22s %7d bytes  %s\n" "$mark" "$(basename "$f")" "$size" "$line"
done
echo "$ok replays match, $bad do not ($( [ "$played" = 0 ] && echo "every stage won" || echo "some stages lost" ))"
[ "$bad" = 0 ] && [ "$ok" -gt 0 ]

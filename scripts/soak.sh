#!/usr/bin/env bash
# Soak run under AddressSanitizer and UndefinedBehaviorSanitizer (not part of CTest): builds
# build-asan, then plays the game headless for many stages and seeds, and runs the save
# durability and network tests there. Fails on any sanitizer report or crash.
#   scripts/soak.sh [--no-build] [--quick] [--ctest] [--kill-loop N]
# --ctest also runs the whole CTest suite in build-asan (all targets are built then).
# --kill-loop N runs only the kill loop (scripts/kill-loop.py): the bot plays on one save folder
# and is SIGKILLed N times at random moments, each kill followed by an integrity check of the
# database, a check that it holds the last record the game reported saved (or the one it was
# committing), and a restart. SOAK_KILL_BIN picks the program (default the sanitizer build).
# Environment: SOAK_SEEDS (default "1 2 3"), SOAK_FRAMES (idle headless frames, default 6000),
# SOAK_DIR (work folder, default build-asan/soak).
set -euo pipefail
cd "$(dirname "$0")/.."

build=1
quick=0
withCtest=0
kills=0
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --quick) quick=1 ;;
    --ctest) withCtest=1 ;;
    --kill-loop) kills=${2:?--kill-loop needs a count}; shift ;;
    *) echo "usage: scripts/soak.sh [--no-build] [--quick] [--ctest] [--kill-loop N]" >&2; exit 2 ;;
  esac
  shift
done

if [ "$kills" -gt 0 ]; then
  bin=${SOAK_KILL_BIN:-./build-asan/bin/turnstrike}
  if [ "$build" = 1 ] && [ -z "${SOAK_KILL_BIN:-}" ]; then
    cmake -S . -B build-asan -G Ninja -DTURNSTRIKE_SANITIZE=ON -DTURNSTRIKE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build build-asan -j"${TS_JOBS:-$(nproc)}" --target turnstrike sounds
  fi
  work=${SOAK_DIR:-build-asan/soak}/kill-loop
  rm -rf "$work"
  mkdir -p "$work"
  exec nice python3 scripts/kill-loop.py "$bin" "$kills" "$work"
fi

seeds=${SOAK_SEEDS:-"1 2 3"}
frames=${SOAK_FRAMES:-6000}
work=${SOAK_DIR:-build-asan/soak}
# What the bot plays: the hand-made stages with the first boss, then single generated stages
# and bosses (a lost stage is fought up to three times, so each still gives several battles)
# up to the far ones where the generator's later templates apply.
ranges=("1-12" "20" "23" "30" "37" "40" "64" "100" "101")
if [ "$quick" = 1 ]; then
  seeds=${SOAK_SEEDS:-"1"}
  frames=${SOAK_FRAMES:-1200}
  ranges=("1-3" "10")
fi

if [ "$build" = 1 ]; then
  cmake -S . -B build-asan -G Ninja -DTURNSTRIKE_SANITIZE=ON -DTURNSTRIKE_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug >/dev/null
  if [ "$withCtest" = 1 ]; then
    cmake --build build-asan -j"$(nproc)"
  else
    cmake --build build-asan -j"$(nproc)" \
          --target turnstrike sounds test_durability save_child test_net test_telemetry
  fi
fi

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
reports="$work/sanitizer"
mkdir -p "$reports"
# Reports go to files (one per process), so a report is seen even where a program's own exit
# code would hide it; exit code 86 marks a sanitizer stop.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=86:log_path=$reports/asan:${ASAN_OPTIONS_EXTRA:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86:log_path=$reports/ubsan"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

failures=0
runs=0
# run NAME OKCODES COMMAND...: OKCODES lists the exit codes that are not failures.
run() {
  local name=$1 ok=$2
  shift 2
  local log="$work/$name.log" start rc=0
  start=$(date +%s)
  "$@" >"$log" 2>&1 || rc=$?
  runs=$((runs + 1))
  local verdict="ok"
  if ls "$reports"/* >/dev/null 2>&1 || grep -qE "runtime error:|ERROR: (Address|Leak)Sanitizer" "$log"; then
    verdict="SANITIZER REPORT"
  elif ! [[ " $ok " == *" $rc "* ]]; then
    verdict="FAILED (exit $rc)"
  fi
  local json="$work/$name.json" summary=""
  [ -f "$json" ] && summary=$(grep -oE '"(won|lost|unfinished)": [0-9]+' "$json" | tr -d '"' | tr '\n' ' ')
  printf '%-30s %-20s %5ss  %s\n' "$name" "$verdict" "$(( $(date +%s) - start ))" "$summary"
  if [ "$verdict" != "ok" ]; then
    failures=$((failures + 1))
    echo "---- $log (last lines)"
    tail -n 25 "$log"
    for f in "$reports"/*; do
      [ -f "$f" ] || continue
      echo "---- $f"
      cat "$f"
      mv "$f" "$work/$name.$(basename "$f")"
    done
  fi
}

game=./build-asan/bin/turnstrike
for seed in $seeds; do
  run "idle-seed$seed" "0" "$game" --headless --frames "$frames" --seed "$seed" --save-dir "$work/idle-$seed"
  for r in "${ranges[@]}"; do
    dev=()
    # Far stages need the gold a long campaign would have earned.
    [ "${r%%-*}" -gt 20 ] && dev=(--developer)
    # Exit 1 only means the bot did not win every stage; that is no memory fault.
    run "autoplay-$r-seed$seed" "0 1" "$game" --autoplay --stages "$r" --seed "$seed" \
        --save-dir "$work/play-$r-$seed" --report "$work/autoplay-$r-seed$seed.json" "${dev[@]}"
  done
done
# A save kept across runs: a second campaign goes on from the first one's record.
run "autoplay-resume" "0 1" "$game" --autoplay --stages 1-4 --seed 11 --save-dir "$work/resume" \
    --report "$work/autoplay-resume.json"
run "autoplay-resume-again" "0 1" "$game" --autoplay --stages 5-6 --seed 12 --save-dir "$work/resume" \
    --report "$work/autoplay-resume-again.json"

run "durability" "0" ./build-asan/bin/test_durability
run "net" "0" ./build-asan/bin/test_net
run "telemetry" "0" ./build-asan/bin/test_telemetry

if [ "$withCtest" = 1 ]; then
  # Programs that open a GL context end with leaks inside the Mesa driver (allocated under its
  # own pthread_once and GL calls, the driver unloaded before the leak check, so no suppression
  # can name it): those run with leak checking off, still under ASan and UBSan.
  # The resident-memory test measures ASan's quarantine of freed blocks unless it is off.
  gl='^(RenderTest|LookTest|BattleLookTest)\.'
  rss='^RenderTest\.LongHeadlessRunsKeepTheirMemory$'
  run "ctest" "0" ctest --test-dir build-asan -j"$(nproc)" --timeout 900 --output-on-failure -E "$gl"
  ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
    run "ctest-gl" "0" ctest --test-dir build-asan -j"$(nproc)" --timeout 900 --output-on-failure -R "$gl" -E "$rss"
  ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0:quarantine_size_mb=0}" \
    run "ctest-rss" "0" ctest --test-dir build-asan --timeout 900 --output-on-failure -R "$rss"
fi

echo "soak: $runs runs, $failures failed (logs in $work)"
[ "$failures" = 0 ]

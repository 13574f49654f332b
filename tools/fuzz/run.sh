#!/usr/bin/env bash
# Long fuzzing runs, on demand (not CTest), niced, a few workers:
#   tools/fuzz/run.sh [target|all] [inputs=10000000] [jobs=2]
# target: packet replay record data prefab remoteconfig frame. Inputs are split over the jobs. Builds
# the fuzzers through CMake (clang) into build/ and keeps each grown corpus in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/../.."
target=${1:-all}
inputs=${2:-10000000}
jobs=${3:-2}
all=(packet replay record data prefab remoteconfig frame)
[ "$target" = all ] && targets=("${all[@]}") || targets=("$target")
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
for t in "${targets[@]}"; do cmake --build build --target "fuzz_$t" >/dev/null; done
for t in "${targets[@]}"; do
  out=build-fuzz/$t
  mkdir -p "$out/corpus" "$out/artifacts"
  seeds="$PWD/tools/fuzz/corpus/$t"
  start=$(date +%s)
  # libFuzzer writes its job logs (fuzz-N.log) in the current folder.
  (cd "$out" && nice -n 19 "$OLDPWD/build/bin/fuzz_$t" -runs=$((inputs / jobs)) -jobs="$jobs" -workers="$jobs" \
     -timeout=10 -rss_limit_mb=2048 -artifact_prefix=artifacts/ -print_final_stats=1 corpus "$seeds" \
     >run.log 2>&1) || true
  crashes=$(ls "$out/artifacts" | wc -l)
  echo "fuzz_$t: $inputs inputs in $jobs jobs, $(( $(date +%s) - start )) s, $crashes finding(s) in $out/artifacts"
done

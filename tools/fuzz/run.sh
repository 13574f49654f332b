#!/usr/bin/env bash
# Longer fuzzing run, on demand:
#   tools/fuzz/run.sh [seconds=300] [jobs=1] [packet|replay]
# Builds with clang into build-fuzz/ and keeps the grown corpus there between runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
secs=${1:-300}
jobs=${2:-1}
target=${3:-packet}
out=build-fuzz
mkdir -p "$out/corpus-$target" "$out/artifacts"
case "$target" in
  packet) src=(tools/fuzz/PacketFuzzer.cpp engine/net/SocketIoPacket.cpp engine/net/ArgsEncoder.cpp
               game/telemetry/JsonFields.cpp game/telemetry/UserInfo.cpp game/telemetry/ServerMessages.cpp) ;;
  replay) src=(tools/fuzz/ReplayFuzzer.cpp engine/replay/ReplayFile.cpp) ;;
  *) echo "unknown fuzz target $target (packet or replay)" >&2; exit 2 ;;
esac
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. "${src[@]}" -lfmt -o "$out/fuzz_$target"
seeds="$PWD/tools/fuzz/corpus/$target"
cd "$out"  # libFuzzer writes its job logs (fuzz-N.log) in the current folder
if [ "$jobs" -gt 1 ]; then par=(-jobs="$jobs" -workers="$jobs"); else par=(); fi
./fuzz_"$target" -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 "${par[@]}" \
  -artifact_prefix=artifacts/ "corpus-$target" "$seeds"

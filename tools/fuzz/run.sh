#!/usr/bin/env bash
# Longer fuzzing run of the network packet decoder, on demand:
#   tools/fuzz/run.sh [seconds=300] [jobs=1]
# Builds with clang into build-fuzz/ and keeps the grown corpus there between runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
secs=${1:-300}
jobs=${2:-1}
out=build-fuzz
mkdir -p "$out/corpus" "$out/artifacts"
src=(tools/fuzz/PacketFuzzer.cpp engine/net/SocketIoPacket.cpp engine/net/ArgsEncoder.cpp
     game/telemetry/JsonFields.cpp game/telemetry/UserInfo.cpp game/telemetry/ServerMessages.cpp)
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. "${src[@]}" -lfmt -o "$out/fuzz_packet"
seeds="$PWD/tools/fuzz/corpus/packet"
cd "$out"  # libFuzzer writes its job logs (fuzz-N.log) in the current folder
if [ "$jobs" -gt 1 ]; then par=(-jobs="$jobs" -workers="$jobs"); else par=(); fi
./fuzz_packet -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 "${par[@]}" \
  -artifact_prefix=artifacts/ corpus "$seeds"

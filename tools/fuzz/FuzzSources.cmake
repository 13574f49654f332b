# What the packet fuzzer is built from; run.sh lists the same files.
set(TS_FUZZ_SOURCES
  ${PROJECT_SOURCE_DIR}/tools/fuzz/PacketFuzzer.cpp
  ${PROJECT_SOURCE_DIR}/engine/net/SocketIoPacket.cpp
  ${PROJECT_SOURCE_DIR}/engine/net/ArgsEncoder.cpp
  ${PROJECT_SOURCE_DIR}/game/telemetry/JsonFields.cpp
  ${PROJECT_SOURCE_DIR}/game/telemetry/UserInfo.cpp
  ${PROJECT_SOURCE_DIR}/game/telemetry/ServerMessages.cpp)
set(TS_FUZZ_FLAGS -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
set(TS_FUZZ_LIBS -lfmt)

# The replay reader's fuzzer.
set(TS_FUZZ_REPLAY_SOURCES
  ${PROJECT_SOURCE_DIR}/tools/fuzz/ReplayFuzzer.cpp
  ${PROJECT_SOURCE_DIR}/engine/replay/ReplayFile.cpp)

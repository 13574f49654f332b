# What each libFuzzer target is built from (clang builds them apart from the g++ tree).
# A target NAME has tools/fuzz/<Name>Fuzzer.cpp, TS_FUZZ_<name>_SOURCES, TS_FUZZ_<name>_LIBS and
# seeds in tools/fuzz/corpus/<name>/.
set(TS_FUZZ_TARGETS packet replay record data prefab remoteconfig frame)
set(src ${PROJECT_SOURCE_DIR})
file(GLOB ts_fuzz_math ${src}/engine/math/*.cpp)
file(GLOB ts_fuzz_io ${src}/engine/io/*.cpp)
file(GLOB ts_fuzz_scene ${src}/engine/scene/*.cpp)
file(GLOB ts_fuzz_replay ${src}/engine/replay/*.cpp)
set(ts_fuzz_engine ${ts_fuzz_math} ${ts_fuzz_io} ${ts_fuzz_scene} ${ts_fuzz_replay})
set(ts_fuzz_engine_libs -lspdlog -lfmt -lsqlite3 -lcrypto -lpthread)

set(TS_FUZZ_packet_SOURCES
  ${src}/tools/fuzz/PacketFuzzer.cpp ${src}/engine/net/SocketIoPacket.cpp ${src}/engine/net/ArgsEncoder.cpp
  ${src}/game/telemetry/JsonFields.cpp ${src}/game/telemetry/UserInfo.cpp ${src}/engine/io/FieldCodec.cpp
  ${src}/engine/io/DateTime.cpp)
set(TS_FUZZ_packet_LIBS -lfmt)
# A replay file from anywhere; what is accepted must encode back to the same frames.
set(TS_FUZZ_replay_SOURCES ${src}/tools/fuzz/ReplayFuzzer.cpp ${src}/engine/replay/ReplayFile.cpp)
set(TS_FUZZ_replay_LIBS -lfmt)
# The player's record as stored under "data_user_key".
set(TS_FUZZ_record_SOURCES ${src}/tools/fuzz/RecordFuzzer.cpp ${src}/game/core/UserData.cpp ${src}/engine/io/DateTime.cpp
  ${src}/engine/io/FieldCodec.cpp)
set(TS_FUZZ_record_LIBS -lfmt)
# Catalogue records, hand-made stages, enemy groups and stage templates.
set(TS_FUZZ_data_SOURCES
  ${src}/tools/fuzz/DataFuzzer.cpp ${src}/game/core/StaticDataReader.cpp ${src}/game/core/GameEnums.cpp
  ${src}/game/core/HeroData.cpp ${src}/game/core/WeaponData.cpp ${src}/game/battle/StageData.cpp
  ${src}/game/battle/StageEnemyGroup.cpp ${src}/game/battle/StageRandomConfig.cpp ${ts_fuzz_engine})
set(TS_FUZZ_data_LIBS ${ts_fuzz_engine_libs})
# Prefabs and scene entries built by the engine.
set(TS_FUZZ_prefab_SOURCES ${src}/tools/fuzz/PrefabFuzzer.cpp ${ts_fuzz_engine})
set(TS_FUZZ_prefab_LIBS ${ts_fuzz_engine_libs})
# The remote-configuration body and the stored telemetry session record.
set(TS_FUZZ_remoteconfig_SOURCES
  ${src}/tools/fuzz/RemoteConfigFuzzer.cpp ${src}/game/services/RemoteConfig.cpp
  ${src}/game/telemetry/UserInfo.cpp ${src}/game/telemetry/JsonFields.cpp ${src}/game/core/EncryptUtils.cpp
  ${ts_fuzz_engine})
set(TS_FUZZ_remoteconfig_LIBS ${ts_fuzz_engine_libs})
# WebSocket frames from a hostile server, read by a Beast client stream.
set(TS_FUZZ_frame_SOURCES ${src}/tools/fuzz/FrameFuzzer.cpp ${src}/engine/net/SocketIoPacket.cpp)
set(TS_FUZZ_frame_LIBS -lpthread)

set(TS_FUZZ_FLAGS -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
    -DSPDLOG_COMPILED_LIB -DSPDLOG_FMT_EXTERNAL -DSPDLOG_SHARED_LIB)

// Replay files that must be refused, each with a message that says what is wrong, and the
// command line's answer to them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/Boot.h"
#include "engine/io/Resources.h"
#include "engine/replay/ReplayFile.h"
#include "game/replay/BattleRecorder.h"
#include "game/replay/BattleReplay.h"
#include "tests/support/RunGame.h"

namespace {
using engine::replay::Frame;
using engine::replay::ReplayWriter;

// The process id keeps test processes that run at the same time out of each other's files. Within
// one process the same name gives the same path again, so a caller removes its file when it is
// done with it.
std::string TempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("ts_replayfile_" + std::to_string(getpid()) + "_" + name)).string();
}

// Replaces what the path held. The stream is a temporary, so it is flushed and closed by the end
// of the statement, before a load or a child process opens the file.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A small replay as the game writes one: the game's header, a few frames of input.
std::string Sample(const std::function<void(engine::Json&)>& edit = {}) {
  // The roots are set first, because a file is checked against the game data found under them and
  // the unedited sample has to pass that check.
  engine::Resources::SetRoots(DefaultDataDirs());
  engine::Json h = BattleRecorder::GameHeader();
  h["frameTime"] = 1.f / 30.f;
  // The state the replay starts from. The clock agrees with itself: 3000 frames of 1/30 s make 100
  // s.
  h["start"] = {{"time",
                 {{"time", 100.f}, {"unscaledTime", 100.f}, {"fixedTime", 99.98f}, {"deltaTime", 1.f / 30.f},
                  {"unscaledDeltaTime", 1.f / 30.f}, {"timeScale", 1.f}, {"frameCount", 3000},
                  {"realtimeSinceStartup", 100.0}}},
                {"random", {1, 2, 3, 4}},
                {"screen", {540, 960}},
                {"held", {{"down", false}, {"x", 0.f}, {"y", 0.f}, {"keys", 0}}}};
  h["stage"] = 3;
  // The edit comes last, so it can overwrite or erase any field set above, and before Begin, so
  // the writer still makes a whole file around the changed header. A refusal then comes from the
  // header's content and not from damaged bytes.
  if (edit) edit(h);
  ReplayWriter w;
  w.Begin(h, 1.f / 30.f);
  for (int i = 0; i < 90; ++i) {
    Frame f;
    f.dt = 1.f / 30.f;
    // Both coordinates are exact in binary floating point, so the reading test can compare them
    // with plain equality.
    if (i == 10) f.pointers.push_back({engine::PointerPhase::Down, {270.5f, 400.25f}, 0});
    if (i == 11) f.pointers.push_back({engine::PointerPhase::Up, {270.5f, 400.25f}, 0});
    if (i == 20) f.keys.push_back({engine::Key::Left, true});
    if (i == 40) f.answers.push_back({1, 1});
    // Frames 29, 59 and 89 carry a digest. Adding the frame number makes the three values differ,
    // so a digest that comes back on another frame is noticed.
    if (i % 30 == 29) f.digest = 0x1234567890abcdefull + i;
    w.AddFrame(f);
  }
  return w.Finish(42, true);
}

// Gives the refusal's message, or an empty string when the file loads. It goes through the game's
// Load and not just the format's reader, so the header checks are covered too.
std::string LoadError(const std::string& bytes) {
  const std::string path = TempFile("case.tsr");
  Write(path, bytes);
  engine::replay::ReplayData d;
  std::string error;
  const bool ok = BattleReplay::Load(path, d, error);
  std::filesystem::remove(path);
  return ok ? "" : error;
}

using Result = GameRun;
}  // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackEventForEvent) {
  engine::replay::ReplayData d;
  std::string error;
  ASSERT_TRUE(engine::replay::ReadReplay(Sample(), d, error)) << error;
  EXPECT_EQ(d.frameCount, 90u);
  EXPECT_EQ(d.finalDigest, 42u);
  EXPECT_TRUE(d.complete);
  EXPECT_EQ(d.header["stage"], 3);
  // Walk the frames with their repeats: the events are where they were recorded.
  uint64_t index = 0;
  // The checks in the loop run only for events that are present; these counts catch events that
  // were lost.
  int pointers = 0, keys = 0, answers = 0, digests = 0;
  for (const Frame& f : d.frames) {
    if (!f.pointers.empty()) {
      EXPECT_TRUE(index == 10 || index == 11) << index;
      EXPECT_EQ(f.pointers[0].position.x, 270.5f);
      EXPECT_EQ(f.pointers[0].position.y, 400.25f);
      ++pointers;
    }
    if (!f.keys.empty()) {
      EXPECT_EQ(index, 20u);
      ++keys;
    }
    if (!f.answers.empty()) {
      EXPECT_EQ(index, 40u);
      EXPECT_EQ(f.answers[0].value, 1);
      ++answers;
    }
    if (f.digest) {
      EXPECT_EQ(*f.digest, 0x1234567890abcdefull + index);
      ++digests;
    }
    EXPECT_FLOAT_EQ(f.dt, 1.f / 30.f);
    // One entry can stand for a run of equal frames. If frames 0 to 9 come back as one entry with
    // repeat 10, index goes from 0 to 10, where the pointer goes down.
    index += f.repeat;
  }
  EXPECT_EQ(index, 90u);
  EXPECT_EQ(pointers, 2);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(digests, 3);
}

TEST(ReplayFile, BadFilesAreRefusedWithTheirReason) {
  const std::string good = Sample();
  // The untouched sample must load, or the cases below could be refused for a reason they all
  // share.
  ASSERT_EQ(LoadError(good), "");
  // Overwrites in place and keeps the length, so the offsets of everything after the patch still
  // hold. The checksum is not made good again: cases that expect another message rely on that
  // check coming before the checksum.
  auto patched = [&](size_t at, const std::string& bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  // The first frame record after the header, to plant hostile counts in it.
  uint32_t headerBytes = 0;
  // The header's length sits at offset 6, after the two version bytes at offset 4. It is copied
  // out because that offset is not aligned for a 32-bit read. With a length of 700, the first
  // frame record would start at 10 + 700 = 710.
  std::memcpy(&headerBytes, good.data() + 6, 4);
  const size_t body = 10 + headerBytes;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a Turnstrike replay"},
      {"another kind of file", "\x89PNG\r\n\x1a\n0000000000", "not a Turnstrike replay"},
      {"truncated in the frames", good.substr(0, good.size() / 2), "truncated"},
      {"truncated in the header", good.substr(0, 20), "truncated"},
      {"cut before the end record", good.substr(0, good.size() - 12), "truncated"},
      {"a later format", patched(4, std::string("\x02\x00", 2)), "replay format version 2; this game reads version 1"},
      {"a byte changed", patched(good.size() - 30, std::string(1, good[good.size() - 30] ^ 0x10)), "checksum"},
      {"a header claiming 4 GB", patched(6, "\xff\xff\xff\xff"), "more than the limit"},
      {"a frame claiming a million pointer events", patched(body, std::string("\x02\x02\xc0\x84\x3d", 5)),
       "pointer events 1000000 is more than the limit"},
      {"a run of a trillion frames", patched(body, std::string("\x01\xff\xff\xff\xff\xff\xff\x03", 8)),
       "more than the limit"},
      {"bytes after the end", good + "xx", "2 bytes after the end record"},
      {"other game data", Sample([](engine::Json& h) { h["dataDigest"] = "0123456789abcdef"; }),
       "recorded with other game data (data digest 0123456789abcdef"},
      {"a header without the record", Sample([](engine::Json& h) { h.erase("record"); }), "lacks a valid \"record\""},
      {"a header from another game", Sample([](engine::Json& h) { h["game"] = "Other"; }), "not a Turnstrike replay"},
      {"a start without the clock", Sample([](engine::Json& h) { h["start"]["time"].erase("fixedTime"); }),
       "the replay header does not load"},
  };
  // A file that loads by mistake gives an empty error, which contains none of the expected texts,
  // so it fails here as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = LoadError(c.bytes);
    EXPECT_NE(error.find(c.says), std::string::npos) << "got: " << error;
  }
}

TEST(ReplayFile, TheCommandLineRefusesABadReplayWithExitTwo) {
  const std::string path = TempFile("bad.tsr");
  Write(path, Sample().substr(0, 100));
  Result r = Turnstrike("--headless --replay " + path);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("truncated"), std::string::npos) << r.out;
  std::filesystem::remove(path);
  // The same command with the file now gone: the exit code stays 2, but the reason must change.
  r = Turnstrike("--headless --replay " + path);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("does not exist"), std::string::npos) << r.out;
}

// What the player runs: a battle recorded by the game, replayed from the command line. The
// replay runs in a save of its own (the save folder named on the command line is not
// touched) and with telemetry off whatever the settings say.
TEST(ReplayFile, TheCommandLineReplaysABattleWithoutTouchingTheSave) {
  namespace fs = std::filesystem;
  const fs::path dir = TempFile("cli");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string save = (dir / "save").string(), file = (dir / "battle.tsr").string();
  Result r = Turnstrike("--headless --autoplay --stages 2 --seed 4 --log-level warn --save-dir " + save + " --record " + file);
  ASSERT_TRUE(fs::exists(file)) << r.out;
  // Size and write time by path: a file added, removed or rewritten makes the two maps differ,
  // even if a rewrite leaves the size alone.
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> before;
  for (auto& e : fs::recursive_directory_iterator(save))
    if (e.is_regular_file()) before[e.path().string()] = {e.file_size(), e.last_write_time()};
  // Two empty maps would compare equal and prove nothing.
  ASSERT_FALSE(before.empty());

  // The player's save folder and a server address are both passed on purpose, to show that the
  // replay leaves the first alone and sends nothing to the second.
  r = Turnstrike("--headless --replay " + file + " --save-dir " + save +
                 " --set serverAddress=ws://127.0.0.1:9/socket.io/ --log-level warn");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("every digest matches"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("no telemetry this run"), std::string::npos) << r.out;
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> after;
  for (auto& e : fs::recursive_directory_iterator(save))
    if (e.is_regular_file()) after[e.path().string()] = {e.file_size(), e.last_write_time()};
  EXPECT_EQ(before, after) << "the player's save folder is left as it was";

  // One changed frame (the checksum made good again is not possible by hand): refused, exit 2.
  std::string bytes;
  {
    // The inner scope closes the file before it is written again.
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Flips one bit and keeps the length. What the middle byte belongs to depends on the recorded
  // battle, so just the exit code is checked and not the message.
  bytes[bytes.size() / 2] ^= 0x01;
  Write(file, bytes);
  r = Turnstrike("--headless --replay " + file);
  EXPECT_EQ(r.code, 2) << r.out;
  fs::remove_all(dir);
}

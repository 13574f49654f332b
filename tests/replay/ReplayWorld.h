#pragma once
// Records battles the way the game does and plays them back in a fresh world, as
// `turnstrike --replay` does: a temporary save of the recorded record, nothing sent out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "game/core/GameData.h"
#include "game/replay/BattleRecorder.h"
#include "game/replay/BattleReplay.h"
#include "tests/support/TestBoot.h"

struct ReplayWorld : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() /
           ("ts_replay_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    Shutdown();
    std::filesystem::remove_all(dir);
  }
  BootConfig Config(const std::string& saveDir, int seed, bool headless = true) {
    GameData::userData = UserData();
    BootConfig c = TestBootConfig(saveDir, seed);
    c.headless = headless;
    return c;
  }
  // Boots with every battle recorded into dir/<name>.tsr (then -2, -3, ...).
  void BootRecording(const std::string& name, int seed, bool headless = true) {
    std::string error;
    ASSERT_TRUE(Boot(Config(dir + "/save-" + name, seed, headless), error)) << error;
    RecordOptions r;
    r.saveDir = dir + "/save-" + name;
    r.file = dir + "/" + name + ".tsr";
    BattleRecorder::Instance().Install(r);
  }
  // Runs frames until the data hub has loaded the record (in the splash, before the battle's
  // scene is built): what is set then is the record the battle starts from.
  static GameData* UpToTheHub(float dt = 1.f / 30.f) {
    auto& eng = engine::Engine::Instance();
    for (int i = 0; i < 600; ++i) {
      if (auto* hub = eng.FindObjectOfType<GameData>()) return hub;
      eng.Tick(dt);
    }
    return nullptr;
  }
  // Plays the file back in a fresh world; the message says what matched or where it did not.
  static engine::replay::PlayResult Replay(const std::string& file, const std::string& saveDir, std::string* text = nullptr) {
    Shutdown();
    engine::replay::ReplayData data;
    std::string error;
    engine::replay::PlayResult bad;
    bad.ok = false;
    engine::Resources::SetRoots(DefaultDataDirs());  // the data the file is checked against, as the command does
    if (!BattleReplay::Load(file, data, error) || !BattleReplay::PrepareSave(data, saveDir, error)) {
      bad.message = error;
      return bad;
    }
    BattleReplay replay;
    replay.Install(data);
    BootConfig c;
    c.dataDirs = DefaultDataDirs();
    c.saveDir = saveDir;
    c.headless = true;
    c.logLevel = "warn";
    c.logToFile = false;
    c.settings["serverAddress"] = "";
    GameData::userData = UserData();
    if (!Boot(c, error)) {
      bad.message = error;
      return bad;
    }
    replay.RunHeadless();
    engine::replay::PlayResult r = replay.player().result();
    if (text) *text = replay.Describe();
    replay.Uninstall();
    Shutdown();
    return r;
  }
};

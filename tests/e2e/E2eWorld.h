#pragma once
// Boots the whole game headless into a fresh save folder, as the executable does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/bot/Autoplay.h"
#include "game/core/GameData.h"
#include "tests/support/TestBoot.h"

struct E2eWorld : ::testing::Test {
  std::string saveDir;
  void SetUp() override {
    saveDir = (std::filesystem::temp_directory_path() /
               ("ts_e2e_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
    std::filesystem::remove_all(saveDir);
  }
  void TearDown() override {
    Shutdown();
    std::filesystem::remove_all(saveDir);
  }
  void BootGame(int seed = 1234) {
    // The record is static (it lives for the process): a second boot in one process starts
    // from a fresh one, as a new process would.
    GameData::userData = UserData();
    engine::Application::quitRequested = false;  // a run that ended by quitting does not end this one
    BootConfig c = TestBootConfig(saveDir, seed);
    std::string error;
    ASSERT_TRUE(Boot(c, error)) << error;
  }
  // Runs frames until the condition holds (true) or the game-time budget is spent.
  template <class F>
  static bool RunUntil(F&& done, double seconds, float dt = 1.f / 30.f) {
    const double end = engine::Time::unscaledTime + seconds;
    while (engine::Time::unscaledTime < end) {
      if (done()) return true;
      engine::Engine::Instance().Tick(dt);
    }
    return done();
  }
};

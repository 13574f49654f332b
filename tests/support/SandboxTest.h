#pragma once
// Base of the tests that need the game's outside world made fresh for each test: an empty
// engine, a save folder of its own with an open settings store, and the log lines written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"

struct SandboxTest : ::testing::Test {
  std::string dir;                 // this test's save folder
  std::vector<std::string> lines;  // every log line written during the test
  int sink = 0;

  void SetUp() override {
    engine::Engine::Instance().Reset();
    dir = (std::filesystem::temp_directory_path() /
           ("ts_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::persistentDataPath = dir;
    ASSERT_TRUE(engine::SettingsStore::Main().Open(dir + "/s.db"));
    sink = engine::log::AddSink([this](engine::log::Level, const std::string& m) { lines.push_back(m); });
  }
  void TearDown() override {
    engine::log::RemoveSink(sink);
    engine::Engine::Instance().Reset();
    engine::SettingsStore::Main().Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  bool Logged(const std::string& text) const {
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  static void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(dt);
  }
};

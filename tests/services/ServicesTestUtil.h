#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "game/services/AdjustManager.h"
#include "game/services/DesktopAdNetwork.h"
#include "game/services/FirebaseManager.h"
#include "game/services/VantorAdsSdk.h"
#include "game/services/VantorConfig.h"
#include "game/services/VantorSdk.h"

// A fresh world, save folder and service state per test.
struct ServicesTest : ::testing::Test {
  std::string dir;
  std::vector<std::string> lines;
  int sink = 0;
  void SetUp() override {
    engine::Engine::Instance().Reset();
    dir = (std::filesystem::temp_directory_path() /
           ("ts_services_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::persistentDataPath = dir;
    ASSERT_TRUE(engine::SettingsStore::Main().Open(dir + "/s.db"));
    Vantor::VantorConfig::ResetToDefaults();
    Vantor::VantorAdsSdk::Reset();
    Vantor::VantorAdsSdk::implementation = "desktop";
    Vantor::DesktopAdNetwork::settings = {};
    Vantor::DesktopAdNetwork::settings.startSeconds = 0.1f;
    Vantor::DesktopAdNetwork::settings.loadSeconds = 0.1f;
    Vantor::FirebaseManager::ResetForTests();
    Vantor::FirebaseManager::remoteConfigUrl.clear();
    Vantor::AdjustManager::ResetForTests();
    Vantor::VantorSdk::Reset();
    sink = engine::log::AddSink([this](engine::log::Level, const std::string& m) { lines.push_back(m); });
  }
  void TearDown() override {
    engine::log::RemoveSink(sink);
    Vantor::VantorAdsSdk::Reset();
    engine::Engine::Instance().Reset();
    engine::SettingsStore::Main().Close();
  }
  bool Logged(const std::string& text) const {
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  static void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) {
      engine::net::PumpMainThread();
      engine::Engine::Instance().Tick(dt);
    }
  }
  // The JSON lines of a service log in the save folder.
  std::vector<engine::Json> Records(const std::string& file) const {
    std::vector<engine::Json> out;
    std::ifstream in(dir + "/" + file);
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) out.push_back(engine::Json::parse(line));
    return out;
  }
};

#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/net/MainThread.h"
#include "game/services/AdjustManager.h"
#include "game/services/DesktopAdNetwork.h"
#include "game/services/FirebaseManager.h"
#include "game/services/VantorAdsSdk.h"
#include "game/services/VantorConfig.h"
#include "game/services/VantorSdk.h"
#include "tests/support/SandboxTest.h"

// A sandbox (fresh world, save folder, log capture) with the services back to their start.
struct ServicesTest : SandboxTest {
  void SetUp() override {
    SandboxTest::SetUp();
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
  }
  void TearDown() override {
    Vantor::VantorAdsSdk::Reset();
    SandboxTest::TearDown();
  }
  // Frames with the network's deliveries, as the game's loop has them.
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

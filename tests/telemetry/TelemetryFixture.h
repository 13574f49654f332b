/*
 * Starts each test from a reset engine, emptied settings and a log sink that gathers lines under a
 * mutex, then lets the test build a logger object aimed at a url. MakeLogger writes that url into
 * a static address, so TearDown has to put back the address and the other static defaults, or the
 * next test would inherit them. Tests read the log through Logged and LogLines, which take the
 * same lock as the sink.
 */
#pragma once
// A world with a telemetry client pointed at a real reference server, with the log captured.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/io/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/telemetry/RemotePref.h"
#include "game/telemetry/ServerLogger.h"
#include "tests/net/NodeServer.h"
#include "tests/net/WaitUntil.h"

struct TelemetryTest : ::testing::Test {
  void SetUp() override {
    engine::Engine::Instance().Reset();
    engine::SettingsStore::Main().DeleteAll();
    Vantor::RemotePref::Forget();
    engine::log::SetLevel(engine::log::Level::Debug);
    sink = engine::log::AddSink([this](engine::log::Level, const std::string& line) {
      std::lock_guard lock(logMutex);
      logLines.push_back(line);
    });
    savedAddress = Vantor::SocketConnection::defaultServerAddress;
  }
  void TearDown() override {
    // Quitting, so every client closes its link instead of outliving the test.
    engine::Application::quitRequested = true;
    engine::Engine::Instance().Reset();
    engine::Application::quitRequested = false;
    Vantor::SocketConnection::CloseOrphanedConnections();
    testing_net::PumpFor(std::chrono::milliseconds(20));
    // The sink captures this, so it has to go before the fixture does; it goes after the pump so
    // that lines logged while links close are still collected.
    engine::log::RemoveSink(sink);
    Vantor::RemotePref::Forget();
    Vantor::SocketConnection::defaultServerAddress = savedAddress;
    Vantor::ServerLogger::defaultAppId = 1;
    Vantor::ServerLogger::defaultUserProperties.reset();
    Vantor::ServerLogger::advertIdProvider = nullptr;
  }

  // The client wakes (and connects, when autoConnect) as the object activates.
  Vantor::ServerLogger* MakeLogger(const std::string& url, bool autoConnect = true) {
    Vantor::SocketConnection::defaultServerAddress = url;
    auto* go = engine::GameObject::Create("Telemetry");
    // Inactive while the fields below are set, so the client does not wake with its default
    // options.
    go->SetActive(false);
    auto* logger = go->AddComponent<Vantor::ServerLogger>();
    logger->autoConnect = autoConnect;
    logger->connectionOptions.reconnectionDelay = std::chrono::milliseconds(50);
    logger->connectionOptions.reconnectionDelayMax = std::chrono::milliseconds(200);
    go->SetActive(true);
    return logger;
  }

  bool Logged(const std::string& part) {
    std::lock_guard lock(logMutex);
    for (auto& l : logLines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> LogLines() {
    // Returns a copy made under the lock, so a caller can walk it while more lines arrive.
    std::lock_guard lock(logMutex);
    return logLines;
  }

  int sink = 0;
  std::mutex logMutex;
  std::vector<std::string> logLines;
  std::string savedAddress;
};

// The whole game, booted headless with --set serverAddress, talks to the reference server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Boot.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "game/telemetry/ServerLogger.h"
#include "tests/net/NodeServer.h"

namespace {
// Frames at a fixed step, paced by the real clock so the network has time to answer.
template <class F>
bool RunFramesUntil(F&& done, std::chrono::seconds limit = std::chrono::seconds(15)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Instance().Tick(1.f / 30.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}
}  // namespace

TEST(TelemetryBoot, TheServerAddressSettingPointsTheGameAtAServer) {
  testing_net::NodeServer server;
  auto saveDir = std::filesystem::temp_directory_path() / ("ts_telemetry_boot_" + std::to_string(::getpid()));
  std::filesystem::remove_all(saveDir);
  BootConfig c;
  c.dataDirs = DefaultDataDirs();
  c.saveDir = saveDir.string();
  c.headless = true;
  c.logLevel = "warn";
  c.logToFile = false;
  c.settings = {{"serverAddress", server.Url()}, {"appId", "3"}};
  // Booting applies the settings process-wide: the other tests of this program must not see them.
  const int appId = Vantor::ServerLogger::defaultAppId;
  const std::string address = Vantor::SocketConnection::defaultServerAddress;
  std::string error;
  ASSERT_TRUE(Boot(c, error)) << error;

  ASSERT_TRUE(RunFramesUntil([&] { return server.Events("init_session").size() == 1; }));
  auto cs = server.Events("init_session")[0][0];
  EXPECT_EQ(cs["launchCount"], 1);
  EXPECT_EQ(cs["appId"], 3);
  EXPECT_EQ(cs["platform"], 4);
  // The services facade started the client (through the wiring), which took the game's version.
  EXPECT_EQ(cs["version"], Vantor::ServerLogger::GetAppVersion());
  EXPECT_TRUE(cs["accessToken"].is_null());

  // Going to the background reports the session; the answer releases the cached events.
  ASSERT_TRUE(RunFramesUntil([&] { return Vantor::ServerLogger::Instance && Vantor::ServerLogger::Instance->IsConnected(); }));
  Vantor::ServerLogger::Instance->Log("probe", Vantor::LogParams{"k", 1});
  engine::Engine::Instance().SendApplicationFocus(false);
  ASSERT_TRUE(RunFramesUntil([&] { return !server.Events("log").empty(); }));
  bool sawProbe = false;
  for (auto& e : server.Events("log")) sawProbe |= e[0].value("event", "") == "probe";
  EXPECT_TRUE(sawProbe);
  EXPECT_EQ(server.Events("game_session").size(), 1u);

  engine::Application::quitRequested = true;
  Shutdown();
  engine::Application::quitRequested = false;
  Vantor::ServerLogger::defaultAppId = appId;
  Vantor::SocketConnection::defaultServerAddress = address;
  std::filesystem::remove_all(saveDir);
}

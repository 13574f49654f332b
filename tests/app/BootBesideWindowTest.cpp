// The boot that runs beside the window's opening: once both are done the world is the one Boot
// makes (its first scene pending, the renderer among the engine's systems), and a failure of
// either side comes back as Boot's or the window's, with the window closed and the exit code
// Boot would give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Boot.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"

namespace {

struct BootBesideWindowTest : testing::Test {
  BootConfig config;
  engine::render::Window window;
  void SetUp() override {
    config.dataDirs = DefaultDataDirs();
    config.saveDir =
        (std::filesystem::temp_directory_path() / ("ts-boot-beside-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(config.saveDir);
    config.logToFile = false;
    config.logLevel = "error";
    config.settings["ads"] = "none";
  }
  void TearDown() override {
    Shutdown();
    window.Destroy();
    std::filesystem::remove_all(config.saveDir);
  }
  static engine::render::WindowOptions Offscreen() {
    engine::render::WindowOptions wo;
    wo.headless = true;
    return wo;
  }
};

TEST_F(BootBesideWindowTest, BootsTheWorldAndOpensTheWindow) {
  std::string error;
  bool windowFailed = true;
  int code = -1;
  BootTimes times;
  bool chosenAfterStore = false;
  const bool ok = BootBesideWindow(
      config, window,
      [&] {
        // The window's size is read from the store: it is open when the options are asked for.
        chosenAfterStore = std::filesystem::exists(config.saveDir + "/settings.db");
        return Offscreen();
      },
      error, windowFailed, &code, &times);
  if (!ok && windowFailed) GTEST_SKIP() << "no offscreen GL on this machine";
  ASSERT_TRUE(ok) << error;
  EXPECT_FALSE(windowFailed);
  EXPECT_TRUE(chosenAfterStore);
  EXPECT_TRUE(window.hasGL());
  auto& eng = engine::Engine::Instance();
  EXPECT_EQ(eng.pendingSceneName(), "Splash");
  EXPECT_TRUE(eng.HasScene("Game"));
  EXPECT_LE(times.stored, times.worldBooted);
  EXPECT_LE(times.stored, times.windowOpened);
  EXPECT_LE(std::max(times.worldBooted, times.windowOpened), times.finished);
  // The renderer draws the first scene: a picture can be read back.
  eng.Tick(1.f / 60.f);
  window.Present();
  EXPECT_EQ(eng.activeSceneName(), "Splash");
  const std::string shot = config.saveDir + "/first.png";
  EXPECT_TRUE(window.Screenshot(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

TEST_F(BootBesideWindowTest, ABootFailureClosesTheWindowAndKeepsBootsExitCode) {
  struct Case {
    const char* what;
    std::string key, value;
    int code;
  };
  for (const Case& k : {Case{"an unknown setting", "noSuchSetting", "1", 2},
                        Case{"a missing first scene's data", "", "", 1}}) {
    SCOPED_TRACE(k.what);
    BootConfig c = config;
    if (!k.key.empty()) c.settings[k.key] = k.value;
    else c.dataDirs = {config.saveDir + "/no-data"};
    std::string error;
    bool windowFailed = true;
    int code = -1;
    EXPECT_FALSE(BootBesideWindow(c, window, Offscreen, error, windowFailed, &code));
    EXPECT_FALSE(windowFailed);
    EXPECT_EQ(code, k.code);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find("window"), std::string::npos) << error;
    EXPECT_FALSE(window.hasGL());
    Shutdown();
  }
}

TEST_F(BootBesideWindowTest, AWindowThatCannotOpenIsReportedAsTheWindows) {
  // No display and a video driver SDL does not know: the window cannot open at all.
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto display = saved("DISPLAY"), wayland = saved("WAYLAND_DISPLAY"), driver = saved("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  std::string error;
  bool windowFailed = false;
  int code = -1;
  const bool ok = BootBesideWindow(
      config, window, [] { return engine::render::WindowOptions{}; }, error, windowFailed, &code);
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
  };
  restore("DISPLAY", display);
  restore("WAYLAND_DISPLAY", wayland);
  restore("SDL_VIDEODRIVER", driver);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(windowFailed);
  EXPECT_EQ(code, 1);
  EXPECT_NE(error.find("cannot open a window"), std::string::npos) << error;
  EXPECT_FALSE(window.hasGL());
  EXPECT_FALSE(window.openError().empty());
  // The world booted all the same: Shutdown (the caller's) ends it.
  EXPECT_EQ(engine::Engine::Instance().pendingSceneName(), "Splash");
}

}  // namespace

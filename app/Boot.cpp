#include "app/Boot.h"
#include "app/ValidatedData.h"

#include <csignal>
#include <cstdlib>
#include <cmath>
#include <exception>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/Font.h"
#include "engine/render/Window.h"
#include "engine/replay/Session.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "game/Registry.h"
#include "game/ServicesWiring.h"
#include "engine/net/MainThread.h"
#include "game/battle/StageValidator.h"
#include "game/core/DataValidator.h"
#include "game/core/GameData.h"
#include "game/replay/BattleRecorder.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/VantorAdsSdk.h"
#include "game/services/VantorSdk.h"
#include "game/ui/HomeManager.h"

namespace fs = std::filesystem;

std::vector<std::string> DefaultDataDirs() {
  std::vector<std::string> dirs;
  for (const char* d : {TS_SOURCE_DIR "/data", TS_BINARY_DIR "/data"}) {
    std::error_code ec;
    if (fs::is_directory(d, ec)) dirs.emplace_back(d);
  }
  if (dirs.empty()) dirs.emplace_back("data");
  return dirs;
}

std::string DefaultSaveDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/turnstrike";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/turnstrike";
  return ".turnstrike";
}

std::string DefaultLogDir() {
  if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x) return std::string(x) + "/turnstrike";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/state/turnstrike";
  return ".turnstrike";
}

std::string DefaultCacheDir() {
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::string(x) + "/turnstrike";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.cache/turnstrike";
  return {};
}

namespace {
// A scene is a list of root objects in data/Scenes/<name>.json.
void BuildSceneFromData(const std::string& name) {
  auto scene = engine::Resources::RequireJson("Scenes/" + name);
  for (const auto& entry : scene.value("objects", engine::Json::array())) {
    try {
      engine::Prefab::InstantiateJson(entry, nullptr, "Scenes/" + name);
    } catch (const std::exception& e) {
      engine::log::Errorf("scene {}: {}", name, e.what());
    }
  }
}
// Network completions reach the game at the start of every frame, on the main thread.
struct NetworkPump : engine::EngineSystem {
  void BeginFrame() override { engine::net::PumpMainThread(); }
};
NetworkPump g_networkPump;

// Work the first picture does not need waits until it is shown: the splash then stays up for
// its designed time anyway. Opening the sound device can take a tenth of a second (a machine
// without a sound card pays SDL's probe of it before the silent fallback); the first sound
// plays on the home screen. It waits until the window's renderer has warmed (one step in each
// of its first nine frames): two such steps in one frame would make a frame longer than the
// game clock's longest step, and the splash would stay up longer than designed.
struct SplashWarmup : engine::EngineSystem {
  int frames = 0;
  void BeginFrame() override {
    if (++frames == 12) engine::AudioDevice::Open();
  }
};
SplashWarmup g_splashWarmup;
}  // namespace

void AddNetworkPump() { engine::Engine::Instance().AddSystem(&g_networkPump); }

void BootTools(const BootConfig& c) {
  engine::log::Level level = engine::log::Level::Info;
  engine::log::ParseLevel(c.logLevel, level);
  engine::log::Init(level);
  engine::Resources::SetRoots(c.dataDirs);
  if (!c.soundDir.empty()) engine::Resources::MountFolder("Sounds", c.soundDir);
  RegisterGameComponents();  // the data check reads which parts each component needs
}

bool Boot(const BootConfig& c, std::string& error, int* exitCode) {
  return BootStore(c, error, exitCode) && BootWorld(c, error, exitCode);
}

bool BootStore(const BootConfig& c, std::string& error, int* exitCode) {
  if (exitCode) *exitCode = 1;
  // A file size limit (ulimit -f) must not kill the game: a write past it fails with EFBIG
  // instead, and the save and log paths treat that as the write error it is.
  std::signal(SIGXFSZ, SIG_IGN);
  std::error_code ec;
  fs::create_directories(c.saveDir, ec);
  if (!fs::is_directory(c.saveDir, ec)) {
    error = "cannot create the save folder " + c.saveDir;
    return false;
  }
  // The save folder is ours before anything is written there, the log included: a second
  // copy of the game on it leaves without touching a file.
  auto& store = engine::SettingsStore::Main();
  if (!store.Open(c.saveDir + "/settings.db")) {
    error = store.openError() == engine::SettingsStore::OpenError::InUse
                ? "the game is already running with the save folder " + c.saveDir +
                      "; close that copy first (this one has written nothing)"
                : "cannot open the settings database in " + c.saveDir;
    return false;
  }
  const std::string logDir = c.logDir.empty() ? c.saveDir : c.logDir;
  if (c.logToFile) fs::create_directories(logDir, ec);
  engine::log::Level level = engine::log::Level::Info;
  engine::log::ParseLevel(c.logLevel, level);
  const bool logFolder = c.logToFile && fs::is_directory(logDir, ec);
  engine::log::Init(level, logFolder ? logDir + "/turnstrike.log" : "");
  if (c.logToFile && !logFolder) engine::log::Warnf("cannot create the log folder {}: logging to the console only", logDir);

  engine::Resources::SetRoots(c.dataDirs);
  if (!c.soundDir.empty()) engine::Resources::MountFolder("Sounds", c.soundDir);
  return true;
}

bool BootWorld(const BootConfig& c, std::string& error, int* exitCode) {
  if (exitCode) *exitCode = 1;
  WireServices();
  if (!Vantor::DeploymentSettings::Apply(c.settings, error)) {
    if (exitCode && error.rfind("--set", 0) == 0) *exitCode = 2;
    return false;
  }
  // Bad designer data stops the game here, with its file and field, not mid-battle. Data
  // that passed before, unchanged, with this same program, is not parsed again.
  std::vector<std::string> dataFolders = c.dataDirs;
  if (!c.soundDir.empty()) dataFolders.push_back(c.soundDir);
  const ValidatedData validated(c.cacheDir, dataFolders);
  if (!validated.PassedBefore()) {
    auto problems = DataValidator::ValidateStaticData();
    auto stageProblems = ValidateStageData();
    problems.insert(problems.end(), stageProblems.begin(), stageProblems.end());
    if (!problems.empty()) {
      error = "the game data has problems:\n" + DataValidator::Describe(problems);
      return false;
    }
    validated.RememberPassed();
  }
  // Every screen has text: without the body face the game cannot be played.
  engine::render::Font::SetCacheDir(c.cacheDir);
  if (engine::render::Font::DefaultFile(engine::render::FontFace::Regular).empty()) {
    error = "the font \"" + engine::render::Font::FaceDescription(engine::render::FontFace::Regular) +
            "\" is not installed (fontconfig knows no such family; Debian: fonts-dejavu-core)";
    return false;
  }
  engine::Application::headless = c.headless;
  engine::Application::persistentDataPath = c.saveDir;
  if (c.seed) engine::Random::InitState(*c.seed);
  GameData::isDeverloper = c.developer;
  HomeManager::pauseOnFocusLoss = c.pauseOnFocusLoss;

  RegisterGameComponents();
  auto& eng = engine::Engine::Instance();
  AddNetworkPump();
  g_splashWarmup.frames = 0;
  eng.AddSystem(&g_splashWarmup);
  for (const char* scene : {"Splash", "Game"}) {
    std::string name = scene;
    if (!engine::Resources::FindFile("Scenes/" + name)) {
      error = "missing scene data Scenes/" + name + ".json in " + c.dataDirs.front();
      return false;
    }
    eng.RegisterScene(name, [name] { BuildSceneFromData(name); });
  }
  engine::log::Infof("Turnstrike {} starting ({}), data: {}, saves: {}", engine::Application::version,
                     c.headless ? "headless" : "window", c.dataDirs.front(), c.saveDir);
  if (!c.soundDir.empty()) engine::log::Infof("sounds: {}", c.soundDir);
  eng.LoadScene(c.firstScene);
  return true;
}

bool BootBesideWindow(const BootConfig& c, engine::render::Window& window,
                      const std::function<engine::render::WindowOptions()>& chooseWindow, std::string& error,
                      bool& windowFailed, int* exitCode, BootTimes* times) {
  using Clock = std::chrono::steady_clock;
  BootTimes t;
  windowFailed = false;
  if (!BootStore(c, error, exitCode)) return false;
  const engine::render::WindowOptions options = chooseWindow();
  t.stored = Clock::now();
  // The worker has the engine, the store and the services to itself until it is joined; this
  // thread touches only SDL and GL (Window::Open), which the worker never does. Offscreen,
  // Open sets the environment's video driver, which the worker's libraries read: that window
  // opens before the worker starts.
  bool opened = false;
  auto open = [&] {
    opened = window.Open(options);
    t.windowOpened = Clock::now();
  };
  if (options.headless) open();
  bool booted = false;
  std::string bootError;
  int bootCode = 1;
  std::exception_ptr thrown;
  std::thread worker([&] {
    try {
      booted = BootWorld(c, bootError, &bootCode);
    } catch (...) {
      thrown = std::current_exception();
    }
    t.worldBooted = Clock::now();
  });
  if (!options.headless) open();
  worker.join();
  if (thrown || !booted) window.Destroy();
  if (thrown) std::rethrow_exception(thrown);
  if (!booted) {
    error = bootError;
    if (exitCode) *exitCode = bootCode;
    return false;
  }
  if (!opened) {
    engine::log::Error(window.openError());
  } else if (window.Finish()) {
    t.finished = Clock::now();
    if (times) *times = t;
    return true;
  }
  windowFailed = true;
  error = options.headless ? "cannot open offscreen GL (see the log)" : "cannot open a window (see the log)";
  if (exitCode) *exitCode = 1;
  return false;
}

void RunFrames(long n, float dt) {
  auto& eng = engine::Engine::Instance();
  for (long i = 0; i < n && !engine::Application::quitRequested; ++i) eng.Tick(dt);
}

std::string WorldDigest() { return fmt::format("{:016x}", engine::replay::SceneDigest(true)); }

void Shutdown() {
  // The battle under way is written while its world still stands.
  BattleRecorder::Instance().Uninstall();
  engine::Engine::Instance().SendApplicationPause(true);
  engine::Engine::Instance().Reset();
  // The services end with the world, so a later Boot in this process starts them afresh.
  Vantor::VantorAdsSdk::Reset();
  Vantor::VantorSdk::Reset();
  engine::SettingsStore::Main().Save();
  engine::SettingsStore::Main().Close();
}

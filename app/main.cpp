// turnstrike: the game. Windowed when a display is there, headless otherwise.
#include <filesystem>
#include <cstdio>
#include <cstdlib>

#include "app/Boot.h"
#include "app/DataDirs.h"
#include "app/Options.h"
#include "app/QuitSignals.h"
#include "app/ReplayCommand.h"
#include "app/WindowChoice.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/Log.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/battle/StageTool.h"
#include "game/battle/StageValidator.h"
#include "game/bot/Autoplay.h"
#include "game/core/DataValidator.h"
#include "game/replay/BattleRecorder.h"
#include "game/bot/Shots.h"

int main(int argc, char** argv) {
  Options opt;
  if (auto code = ParseOptions(argc, argv, opt)) return *code;
  InstallQuitSignals();

  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  // Both pace frames themselves; the bot may be watched in the window with --window.
  if ((opt.autoplay && !opt.window) || !opt.shots.empty()) opt.headless = true;
  if (!display && !opt.headless && !opt.validateData && !opt.printStage) {
    std::fprintf(stderr, "no display found: running headless\n");
    opt.headless = true;
  }

  DataLocation data = FindDataDirs(ExecutablePath(argv[0]), opt.dataDir);
  if (data.roots.empty()) {
    std::fprintf(stderr, "turnstrike: %s\n", data.NotFoundMessage().c_str());
    return 1;
  }
  if (!data.soundsFound)
    std::fprintf(stderr, "turnstrike: no sounds beside the data in %s, nor installed: the game is silent\n",
                 data.roots.front().c_str());
  if (!opt.replay.empty()) return RunReplayCommand(opt, data.roots, data.soundDir);

  BootConfig cfg;
  cfg.dataDirs = data.roots;
  cfg.soundDir = data.soundDir;
  cfg.saveDir = opt.saveDir.empty() ? DefaultSaveDir() : opt.saveDir;
  // The screen visit plays a save of its own, never the player's.
  if (!opt.shots.empty() && opt.saveDir.empty()) {
    cfg.saveDir = opt.shots + "/save";
    std::error_code ec;
    std::filesystem::remove_all(cfg.saveDir, ec);
  }
  // A save folder given on the command line (tests, the bot) keeps its log beside it.
  cfg.logDir = opt.saveDir.empty() ? DefaultLogDir() : opt.saveDir;
  cfg.cacheDir = DefaultCacheDir();
  cfg.headless = opt.headless;
  cfg.developer = opt.developer;
  cfg.pauseOnFocusLoss = !opt.keepPlayingUnfocused;
  cfg.seed = opt.seed;
  cfg.settings = opt.settings;
  // The scripted screen visit wants the screens, not sponsor cards over them.
  if (!opt.shots.empty() && !cfg.settings.count("ads")) cfg.settings["ads"] = "debug";
  cfg.logLevel = opt.logLevel;

  // Designer commands: no world, no window.
  if (opt.validateData || opt.printStage) {
    BootTools(cfg);
    if (opt.printStage) return PrintStage(*opt.printStage, opt.seed);
    auto problems = DataValidator::ValidateStaticData();
    auto stageProblems = ValidateStageData();
    problems.insert(problems.end(), stageProblems.begin(), stageProblems.end());
    if (problems.empty() && data.soundsFound) {
      std::printf("data OK (%s)\n", data.Describe().c_str());
      return 0;
    }
    if (!problems.empty()) std::fprintf(stderr, "%s\n", DataValidator::Describe(problems).c_str());
    return 1;
  }

  // A window, or headless: offscreen GL when a picture is wanted, else no GL at all. The
  // window's size is the store's, so this runs once the store is open.
  auto windowOptions = [&opt] {
    engine::render::WindowOptions wo;
    wo.headless = opt.headless;
    // Headless pictures take the size asked for too (every screen shape can be shot).
    if (opt.headless && opt.windowSize) ParseWindowSize(*opt.windowSize, wo.width, wo.height);
    wo.gl = !opt.headless || !opt.screenshot.empty() || !opt.shots.empty();
    wo.keepFrames = !opt.screenshot.empty();
    wo.api = opt.gl == "es3" ? engine::render::GlApi::Es30 : engine::render::GlApi::Core33;
    if (!opt.headless) {
      WindowChoice choice = ChooseWindow(opt.windowSize, opt.fullscreen, engine::SettingsStore::Main());
      wo.width = choice.width;
      wo.height = choice.height;
      wo.fullscreen = choice.fullscreen;
      wo.fitToDisplay = !choice.chosen;
      if (auto icon = engine::Resources::FindFile("icon", {".png"})) wo.iconFile = *icon;
      engine::log::Infof("window: {}x{}{}", wo.width, wo.height, wo.fullscreen ? ", fullscreen" : "");
    }
    return wo;
  };
  engine::render::Window window;
  std::string error;
  int code = 1;
  if (opt.headless) {
    if (!Boot(cfg, error, &code)) {
      std::fprintf(stderr, "turnstrike: %s\n", error.c_str());
      return code;
    }
    if (!window.Create(windowOptions())) {
      std::fprintf(stderr, "turnstrike: cannot open offscreen GL (see the log)\n");
      Shutdown();
      return 1;
    }
  } else {
    // The window opens while the game boots beside it.
    bool windowFailed = false;
    if (!BootBesideWindow(cfg, window, windowOptions, error, windowFailed, &code)) {
      std::fprintf(stderr, "turnstrike: %s\n", error.c_str());
      if (windowFailed) Shutdown();
      return code;
    }
  }
  // Every battle is recorded (Shutdown writes the one under way).
  RecordOptions rec;
  rec.saveDir = cfg.saveDir;
  rec.logFile = (cfg.logDir.empty() ? cfg.saveDir : cfg.logDir) + "/turnstrike.log";
  rec.file = opt.record;
  if (opt.seed) rec.seed = std::to_string(*opt.seed);
  BattleRecorder::Instance().Install(rec);

  if (opt.autoplay || !opt.shots.empty()) {
    int rc = 0;
    if (opt.autoplay) {
      AutoplayOptions ao;
      ao.stageFrom = opt.stageFrom;
      ao.stageTo = opt.stageTo;
      ao.reportFile = opt.report;
      ao.hoursBetweenBattles = opt.comeBackHours;
      ao.traceBitsEvery = opt.traceBits;
      ao.dumpBitsAt = opt.dumpBits;
      if (opt.seed) ao.policy.reactionSeed = static_cast<unsigned>(*opt.seed);
      // Progress for the person at the terminal, on stdout; the game's log stays on its own.
      ao.progress = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
      };
      // Seen in the window (or kept offscreen for --screenshot) as it plays.
      if (window.hasGL())
        ao.afterFrame = [&window] {
          bool open = window.PollEvents();
          window.Present();
          return open;
        };
      rc = RunAutoplay(ao);
      if (!opt.screenshot.empty() && !window.Screenshot(opt.screenshot)) rc = 1;
    } else {
      rc = RunShots(opt.shots, window, opt.shotsUntil);
    }
    engine::log::Infof("after {:.1f} s of game time: world digest {}", engine::Time::time, WorldDigest());
    Shutdown();
    window.Destroy();
    // Stopped on request: the run ended as asked, not in failure.
    if (QuitSignal()) {
      engine::log::Infof("stopped by signal {}", QuitSignal());
      rc = 0;
    }
    return rc;
  }

  // Headless: a fixed frame time, as fast as the machine allows. Windowed: real time, until
  // the window closes (or --frames).
  long frames = opt.frames >= 0 ? opt.frames : (opt.headless ? 60L * 60L : -1L);
  long reportEvery = static_cast<long>(1.f / opt.fixedDt) * 5;
  auto& eng = engine::Engine::Instance();
  std::string lastScene;
  bool sceneAsked = false;
  for (long i = 0; (frames < 0 || i < frames) && !engine::Application::quitRequested; ++i) {
    if (!window.PollEvents()) break;
    // A scene asked for in a frame is built at the start of the next one: that frame comes at
    // once, not at the frame rate's next turn, and shows the new scene a turn sooner.
    eng.Tick(opt.headless ? opt.fixedDt : window.PaceFrame(sceneAsked ? 0 : engine::Application::targetFrameRate));
    sceneAsked = !eng.pendingSceneName().empty();
    window.Present();
    if (eng.activeSceneName() != lastScene) {
      lastScene = eng.activeSceneName();
      engine::log::Infof("frame {}: scene \"{}\" loaded", i, lastScene);
    }
    if (reportEvery > 0 && i > 0 && i % reportEvery == 0)
      engine::log::Infof("frame {}: {:.1f} s of game time, {} objects", i, engine::Time::time,
                         eng.objects().size());
  }
  engine::log::Infof("after {:.1f} s of game time: world digest {}", engine::Time::time, WorldDigest());
  int rc = 0;
  if (!opt.screenshot.empty() && !QuitSignal() && !window.Screenshot(opt.screenshot)) rc = 1;
  if (window.hasWindow())
    RememberWindow({window.windowedWidth(), window.windowedHeight(), window.fullscreen()}, engine::SettingsStore::Main());
  Shutdown();
  window.Destroy();
  if (QuitSignal()) engine::log::Infof("stopped by signal {}", QuitSignal());
  return rc;
}

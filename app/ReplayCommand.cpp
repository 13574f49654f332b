/*
 * Plays a recorded battle back and exits 0 when the result is ok, 1 when it is not or the world
 * cannot start, 2 when the file cannot be loaded. RunReplayCommand loads the recording, then steps
 * it without pacing or hands it to RunWindowed, which paces it by the clock. Both begin with
 * Start, which prepares a temporary save, installs the replay and boots the world, and end with
 * Stop. The TempSave must outlive the world, whose settings store is open inside it.
 */
#include "app/ReplayCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Boot.h"
#include "engine/io/Log.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "game/replay/BattleReplay.h"

namespace fs = std::filesystem;

namespace {

// A save folder of its own, removed at the end: a replay never touches the player's.
struct TempSave {
  std::string dir;
  TempSave() {
    std::string pattern = (fs::temp_directory_path() / "turnstrike-replay-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path. On failure dir stays
    // empty, which Start checks for.
    if (mkdtemp(pattern.data())) dir = pattern;
  }
  ~TempSave() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

std::vector<std::string> g_dataDirs;
std::string g_soundDir;

BootConfig ReplayBoot(const Options& opt, const std::string& saveDir) {
  BootConfig cfg;
  cfg.dataDirs = g_dataDirs;
  cfg.soundDir = g_soundDir;
  cfg.saveDir = saveDir;
  cfg.logDir = saveDir;
  cfg.headless = opt.headless;
  cfg.logLevel = opt.logLevel;
  // Nothing leaves the machine: no telemetry server, no remote values (the recorded ones are
  // given), ads answer from the recording.
  cfg.settings = opt.settings;
  // Assigned after opt.settings is copied, so a --set of either key has no effect on a replay.
  cfg.settings["serverAddress"] = "";
  cfg.settings["remoteConfigUrl"] = "";
  return cfg;
}

// Boots a fresh world for the replay; false with the reason printed.
bool Start(const Options& opt, const engine::replay::ReplayData& data, BattleReplay& replay, TempSave& save) {
  std::string error;
  // With no folder PrepareSave is skipped and error stays empty; the message below is chosen by
  // that.
  if (save.dir.empty() || !BattleReplay::PrepareSave(data, save.dir, error)) {
    std::fprintf(stderr, "turnstrike: %s\n", error.empty() ? "cannot make a temporary save folder" : error.c_str());
    return false;
  }
  replay.Install(data);
  if (!Boot(ReplayBoot(opt, save.dir), error)) {
    std::fprintf(stderr, "turnstrike: %s\n", error.c_str());
    replay.Uninstall();
    return false;
  }
  if (!replay.RunUpToStart()) {
    std::fprintf(stderr, "turnstrike: the replay never reached its battle's scene\n");
    return false;
  }
  return true;
}

// Call this while the TempSave still exists: Shutdown saves and closes the settings store in that
// folder.
void Stop(BattleReplay& replay) {
  replay.Uninstall();
  Shutdown();
}

// The viewer: P pauses, Space steps one frame while paused, Right and Left double or halve
// the speed (0.25x to 8x), Up restarts, Escape or closing the window ends.
int RunWindowed(const Options& opt, const engine::replay::ReplayData& data) {
  // The window takes the recorded screen size, so what is drawn is laid out as it was played.
  engine::render::Window window;
  engine::render::WindowOptions wo;
  wo.headless = false;
  wo.gl = true;
  wo.width = data.header["start"]["screen"][0].get<int>();
  wo.height = data.header["start"]["screen"][1].get<int>();
  wo.title = "Turnstrike replay";
  if (!window.Create(wo)) {
    std::fprintf(stderr, "turnstrike: cannot open a window (see the log)\n");
    return 1;
  }
  auto replay = std::make_unique<BattleReplay>();
  auto save = std::make_unique<TempSave>();
  if (!Start(opt, data, *replay, *save)) {
    window.Destroy();
    return 1;
  }
  const float frameTime = data.header["frameTime"].get<float>();
  float speed = 1.f;
  bool paused = false, done = false;
  double owed = 0.0;
  while (window.PollEvents() && !engine::Application::quitRequested) {
    int steps = 0;
    for (const auto& k : engine::Input::DrainQueued()) {
      if (!k.down) continue;
      switch (k.key) {
        case engine::Key::Pause: paused = !paused; break;
        case engine::Key::Tap: if (paused) ++steps; break;
        case engine::Key::Right: speed = std::min(8.f, speed * 2.f); break;
        case engine::Key::Left: speed = std::max(0.25f, speed / 2.f); break;
        case engine::Key::Back: engine::Application::Quit(); break;
        // Stop closes the old store before its folder goes: assigning the new TempSave deletes the
        // old one. Speed and pause carry over, while done and owed are cleared so that stepping
        // begins again from the first frame.
        case engine::Key::Up: {
          Stop(*replay);
          replay = std::make_unique<BattleReplay>();
          save = std::make_unique<TempSave>();
          if (!Start(opt, data, *replay, *save)) return 1;
          done = false;
          owed = 0.0;
          break;
        }
        default: break;
      }
      engine::log::Infof("replay: {} at {}x, frame {} of {}", paused ? "paused" : "playing", speed,
                         replay->player().index(), data.frameCount);
    }
    const float real = window.PaceFrame(60);
    // owed is playback time not yet turned into steps. With a frameTime of 1/60 s, a pass of 1/60
    // s at 2x owes two steps; at 0.25x, four passes make one. Single steps asked for while paused
    // do not draw on it.
    if (!paused) owed += real * speed;
    while (!done && (steps > 0 || (!paused && owed >= frameTime))) {
      if (steps > 0) --steps;
      else owed -= frameTime;
      // done keeps Finish from running twice, here and after the loop. The window stays open at
      // the end until the viewer quits or restarts.
      if (!replay->Step()) {
        done = true;
        replay->Finish();
        std::printf("%s\n", replay->Describe().c_str());
        std::fflush(stdout);
      }
    }
    if (owed > frameTime * 8) owed = 0.0;  // a slow machine drops behind rather than piling up
    window.Present();
  }
  // Finish has not run yet if the viewer left early; it must come before result() is read below.
  if (!done) {
    replay->Finish();
    std::printf("%s (stopped by the viewer)\n", replay->Describe().c_str());
  }
  const int rc = replay->player().result().ok ? 0 : 1;
  Stop(*replay);
  window.Destroy();
  return rc;
}

}  // namespace

int RunReplayCommand(const Options& opt, const std::vector<std::string>& dataDirs, const std::string& soundDir) {
  g_dataDirs = dataDirs;
  g_soundDir = soundDir;
  // The empty save folder is harmless here: BootTools reads only the log level, the data folders
  // and the sound folder.
  BootConfig tools = ReplayBoot(opt, "");
  BootTools(tools);
  engine::replay::ReplayData data;
  std::string error;
  if (!BattleReplay::Load(opt.replay, data, error)) {
    std::fprintf(stderr, "turnstrike: %s\n", error.c_str());
    return 2;
  }
  if (!opt.headless) return RunWindowed(opt, data);

  BattleReplay replay;
  TempSave save;
  const auto t0 = std::chrono::steady_clock::now();
  if (!Start(opt, data, replay, save)) return 1;
  const auto t1 = std::chrono::steady_clock::now();
  while (replay.Step()) {
  }
  const bool ok = replay.Finish().ok;
  const auto t2 = std::chrono::steady_clock::now();
  std::printf("%s\n", replay.Describe().c_str());
  // The boot time includes RunUpToStart, since t1 is taken after Start returns.
  engine::log::Infof("replay: boot {:.3f} s, frames {:.3f} s", std::chrono::duration<double>(t1 - t0).count(),
                     std::chrono::duration<double>(t2 - t1).count());
  Stop(replay);
  return ok ? 0 : 1;
}

// bench_ui [FRAMES] [gl]: frame time of a busy battle (stage 14: seven species, shooters and
// telegraphs, with the whole interface: battle layout, hit-point bars, damage numbers),
// played by the autoplay bot, headless at the default window size (540 x 960). The null
// renderer draws nothing, so this is the simulation plus the interface's layout, pointer
// routing and draw-list building; the draw list is also timed alone. With "gl" the frames
// are drawn too, offscreen (SDL_VIDEODRIVER=offscreen; Mesa's software rasteriser here).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/GamePlayController.h"
#include "game/bot/AutoplayBot.h"
#include "game/monsters/MonsterBase.h"
#include "game/core/GameData.h"
#include "game/ui/HomeManager.h"

int main(int argc, char** argv) {
  // Flags meant for the Google Benchmark programs (bench.sh passes them to every program)
  // are ignored, so they are never read as a frame count.
  int frames = 1800;
  bool gl = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "gl") {
      gl = true;
    } else if (a.rfind("--", 0) != 0) {
      frames = std::atoi(a.c_str());
      if (frames <= 0) {
        std::fprintf(stderr, "bench_ui: FRAMES must be a positive number, got \"%s\"\n", a.c_str());
        return 2;
      }
    }
  }
  BootConfig cfg;
  cfg.dataDirs = DefaultDataDirs();
  cfg.saveDir = (std::filesystem::temp_directory_path() / "turnstrike_bench_ui").string();
  cfg.headless = true;
  cfg.seed = 3;
  cfg.logToFile = false;
  cfg.logLevel = "warn";
  cfg.settings["ads"] = "none";
  std::string error;
  if (!Boot(cfg, error)) {
    std::fprintf(stderr, "bench_ui: %s\n", error.c_str());
    return 1;
  }
  engine::render::Window window;
  engine::render::WindowOptions wo;
  wo.headless = true;
  wo.gl = gl;
  window.Create(wo);
  auto& eng = engine::Engine::Instance();
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 60 * 10 && !HomeManager::Instance; ++i) eng.Tick(dt);
  if (!HomeManager::Instance) {
    std::fprintf(stderr, "bench_ui: no home screen\n");
    return 1;
  }
  GameData::userData.levelCampaginComplete = 13;
  GameData::userData.levelAtkDamage = GameData::userData.levelHp = 12;
  AutoplayBot bot;
  bot.policy.buyUpgrades = false;
  bot.policy.weapon = -1;
  // Into the battle.
  for (int i = 0; i < 60 * 20; ++i) {
    bot.Frame();
    eng.Tick(dt);
    if (GamePlayController::_state == GameState::PLAYING && !eng.FindObjectsOfType<MonsterBase>().empty()) break;
  }
  if (GamePlayController::_state != GameState::PLAYING) {
    std::fprintf(stderr, "bench_ui: the battle did not start\n");
    return 1;
  }
  std::vector<double> ms;
  size_t monstersMax = 0;
  double uiTotal = 0;
  size_t cmdsMax = 0;
  for (int i = 0; i < frames; ++i) {
    bot.Frame();
    auto t0 = std::chrono::steady_clock::now();
    eng.Tick(dt);
    window.Present();
    auto t1 = std::chrono::steady_clock::now();
    auto cmds = engine::ui::UISystem::Instance().BuildDrawList();
    auto t2 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    uiTotal += std::chrono::duration<double, std::milli>(t2 - t1).count();
    cmdsMax = std::max(cmdsMax, cmds.size());
    monstersMax = std::max(monstersMax, eng.FindObjectsOfType<MonsterBase>().size());
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0;
  for (double v : ms) mean += v;
  mean /= ms.size();
  std::printf("busy battle (stage 14), %d frames at 540x960 headless%s: mean %.3f ms, median %.3f ms, p99 %.3f ms per frame;"
              " interface draw list alone %.3f ms (up to %zu draw commands); up to %zu monsters, %zu objects\n",
              frames, gl ? " drawn offscreen" : ", null renderer", mean, sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], uiTotal / frames, cmdsMax,
              monstersMax, eng.objects().size());
  Shutdown();
  window.Destroy();
  return 0;
}

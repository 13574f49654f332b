// Frame time of a busy battle with the whole interface (home battle layout, hit-point bars,
// damage numbers), headless at the default window size: the null renderer, so this measures
// the simulation and the interface's layout, routing and draw-list building per frame.
#include <chrono>
#include <cstdio>

#include "app/Boot.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/BaseUI.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIManager.h"

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 1200;
  BootConfig cfg;
  cfg.dataDirs = DefaultDataDirs();
  cfg.saveDir = "bench_ui_save";
  cfg.headless = true;
  cfg.seed = 3;
  cfg.logToFile = false;
  cfg.logLevel = "warn";
  std::string error;
  if (!Boot(cfg, error)) {
    std::fprintf(stderr, "bench_ui: %s\n", error.c_str());
    return 1;
  }
  engine::render::Window window;
  engine::render::WindowOptions wo;
  wo.headless = true;
  wo.gl = false;
  window.Create(wo);
  auto& eng = engine::Engine::Instance();
  for (int i = 0; i < 60 * 10 && !HomeManager::Instance; ++i) eng.Tick(1.f / 60.f);
  if (!HomeManager::Instance) {
    std::fprintf(stderr, "bench_ui: no home screen\n");
    return 1;
  }
  for (int i = 0; i < 90; ++i) eng.Tick(1.f / 60.f);
  HomeManager::Instance->ClickBtPlay();
  if (auto* top = UIManager::Instance()->TopUI()) {
    // Decline: a random weapon, the battle starts.
    if (auto* t = top->transform()->FindDeep("btNothanks"))
      if (auto* b = t->gameObject()->GetComponent<engine::ui::Button>()) b->Press();
  }
  for (int i = 0; i < 120; ++i) eng.Tick(1.f / 60.f);
  double total = 0, uiTotal = 0;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    eng.Tick(1.f / 60.f);
    window.Present();
    auto t1 = std::chrono::steady_clock::now();
    auto cmds = engine::ui::UISystem::Instance().BuildDrawList();
    auto t2 = std::chrono::steady_clock::now();
    total += std::chrono::duration<double, std::milli>(t1 - t0).count();
    uiTotal += std::chrono::duration<double, std::milli>(t2 - t1).count();
    (void)cmds;
  }
  std::printf("busy battle, %d frames at 540x960: %.3f ms per frame (interface draw list alone %.3f ms), %zu objects\n",
              frames, total / frames, uiTotal / frames, eng.objects().size());
  Shutdown();
  window.Destroy();
  return 0;
}

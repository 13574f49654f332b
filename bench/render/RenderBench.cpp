// Render time of battle frames at the default portrait size, headless on Mesa's software
// rasteriser (offscreen GL): the staged mid-fight of arena 1, and a crowd of 100 monsters.
// Each iteration draws the scene and the interface layer and waits for the pixels (glFinish),
// so the time is what a frame costs on the CPU and the rasteriser together. Game logic is
// not part of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <epoxy/gl.h>

#include "engine/io/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "tools/battle-shots/Staging.h"

namespace {

engine::render::Window* TheWindow() {
  static engine::render::Window* w = [] {
    engine::log::Init(engine::log::Level::Error);
    staging::Init();
    auto* win = new engine::render::Window();
    engine::render::WindowOptions o;
    o.headless = true;
    if (!win->Create(o)) {
      delete win;
      return static_cast<engine::render::Window*>(nullptr);
    }
    return win;
  }();
  return w;
}

// A battle's interface over the frame: a HUD bar, gold, a pad hint and a few labels.
void DrawHud() {
  using namespace engine::render;
  Draw2D::Begin(10);
  Draw2D::FillRect({20, 900, 300, 34}, {0, 0, 0, 0.5f}, 17);
  Draw2D::FillRect({24, 904, 200, 26}, {0.9f, 0.2f, 0.2f, 1}, 13, {FillMethod::LeftToRight, 0.7f});
  Draw2D::Text("STAGE 14", {0, 840, 540, 50}, {.face = FontFace::Display, .size = 44});
  Draw2D::Text("1 250", {380, 900, 140, 34}, {.face = FontFace::Bold, .size = 26, .align = HAlign::Right});
  Draw2D::FillRect({20, 20, 500, 200}, {1, 1, 1, 0.08f}, 24);
  Draw2D::Text("Swipe to roll, tap to strike", {20, 230, 500, 30}, {.size = 20});
  Draw2D::End();
}

void Frame(benchmark::State& state, void (*build)(), int samples = 0) {
  auto* w = TheWindow();
  if (!w) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  w->renderer()->SetSamples(samples);
  engine::Engine::Instance().Reset();
  build();
  // Settle: starts, animations, effects one frame in.
  engine::Engine::Instance().Tick(1.f / 60.f);
  auto* r = w->renderer();
  for (auto _ : state) {
    r->Render();
    DrawHud();
    r->RenderOverlay();
    glFinish();
  }
  state.counters["draws"] = r->stats().drawCalls;
  state.counters["meshes"] = r->stats().meshes;
  state.counters["widgets"] = r->stats().worldWidgets;
  engine::Engine::Instance().Reset();
}

void BM_BusyBattleFrame(benchmark::State& state) {
  Frame(state, [] { staging::Build(staging::StandardShots()[0], {}, 7); });
}
void BM_HundredMonstersFrame(benchmark::State& state) {
  Frame(state, [] { staging::BuildCrowd(1, 100, {}, 11); });
}
// The window's default: 4x multisampled edges.
void BM_BusyBattleFrameMsaa4(benchmark::State& state) {
  Frame(state, [] { staging::Build(staging::StandardShots()[0], {}, 7); }, 4);
}
void BM_HundredMonstersFrameMsaa4(benchmark::State& state) {
  Frame(state, [] { staging::BuildCrowd(1, 100, {}, 11); }, 4);
}

}  // namespace

BENCHMARK(BM_BusyBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HundredMonstersFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BusyBattleFrameMsaa4)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HundredMonstersFrameMsaa4)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();

// Render time of battle frames at the default portrait size, headless on Mesa's software
// rasteriser (offscreen GL): the staged mid-fight of arena 1, and a crowd of 100 monsters.
// Each iteration is the window's frame: the scene, the interface layer, the copy of the frame
// target into the window's framebuffer (the offscreen surface stands in for the screen), then
// it waits for the pixels (glFinish), so the time is what a frame costs on the CPU and the
// rasteriser together. A multisampled frame includes its resolve, as in the game's window (the
// interface draws on the resolved frame). Game logic is not part of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <epoxy/gl.h>

#include "bench/BenchSummary.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "tools/battle-shots/Staging.h"

namespace {

// One window at a time, of the API the benchmark asks for: the desktop ones run first, then
// the window is made again on OpenGL ES 3.0 for the "...Es3" ones.
engine::render::Window* TheWindow(engine::render::GlApi api = engine::render::GlApi::Core33) {
  static engine::render::Window* w = nullptr;
  static engine::render::GlApi made = engine::render::GlApi::Core33;
  static bool tried = false;
  if (tried && made == api) return w;
  if (!tried) {
    engine::log::Init(engine::log::Level::Error);
    staging::Init();
  }
  tried = true;
  made = api;
  delete w;
  w = new engine::render::Window();
  engine::render::WindowOptions o;
  o.headless = true;
  o.api = api;
  if (!w->Create(o)) {
    delete w;
    w = nullptr;
  }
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

void Frame(benchmark::State& state, void (*build)(), int samples = 0, bool hud = true,
           engine::render::GlApi api = engine::render::GlApi::Core33) {
  auto* w = TheWindow(api);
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
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    state.SkipWithError("the offscreen window has no framebuffer to present to");
    return;
  }
  // The CPU time of every thread (the rasteriser's too) per frame: the work a frame costs, which
  // the wall clock shows only through the scheduling of a busy machine.
  auto processMs = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
  };
  const double cpuStart = processMs();
  for (auto _ : state) {
    r->Render();
    if (hud) DrawHud();
    r->RenderOverlay();
    r->BlitToWindow(w->width(), w->height());
    glFinish();
  }
  state.counters["allCpuMs"] = (processMs() - cpuStart) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["sky"] = r->stats().sky;
  state.counters["draws"] = r->stats().drawCalls;
  state.counters["meshes"] = r->stats().meshes;
  state.counters["culled"] = r->stats().culled;
  state.counters["triangles"] = r->stats().triangles;
  state.counters["widgets"] = r->stats().worldWidgets;
  engine::Engine::Instance().Reset();
}

// The floor the others are measured against: the same frame of a world with a camera and
// nothing to see (no sky), so it only clears, resolves (multisampled), copies to the window
// and waits for the pixels. Without a camera the renderer would clear only the interface's
// single-sample frame, as for the splash: not the battle's fixed cost.
void EmptyWorld() {
  auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::render::Camera>();
  cam->orthographic = true;
  cam->useSky = false;
}
void BM_ClearOnlyFrame(benchmark::State& state) {
  Frame(state, EmptyWorld, 0, false);
}
void BM_ClearOnlyFrameMsaa4(benchmark::State& state) {
  Frame(state, EmptyWorld, 4, false);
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

// The same frames on OpenGL ES 3.0, the phone's API (same Mesa rasteriser underneath).
constexpr auto kEs = engine::render::GlApi::Es30;
void BM_BusyBattleFrameEs3(benchmark::State& state) {
  Frame(state, [] { staging::Build(staging::StandardShots()[0], {}, 7); }, 0, true, kEs);
}
void BM_HundredMonstersFrameEs3(benchmark::State& state) {
  Frame(state, [] { staging::BuildCrowd(1, 100, {}, 11); }, 0, true, kEs);
}
void BM_BusyBattleFrameMsaa4Es3(benchmark::State& state) {
  Frame(state, [] { staging::Build(staging::StandardShots()[0], {}, 7); }, 4, true, kEs);
}

}  // namespace

BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BusyBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_HundredMonstersFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ClearOnlyFrameMsaa4)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BusyBattleFrameMsaa4)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_HundredMonstersFrameMsaa4)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BusyBattleFrameEs3)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_HundredMonstersFrameEs3)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BusyBattleFrameMsaa4Es3)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Iterations are counted on the wall clock: the main thread's CPU time is a small part of a
// frame the rasteriser's threads draw, and counting on it ran the floor for a minute.
const std::string kRun = "/min_time:2.000/real_time";

int main(int argc, char** argv) {
  return bench::RunWithSummary(argc, argv, [](const bench::SummaryReporter& r) {
    for (const char* msaa : {"", "Msaa4"}) {
      const std::string clear = std::string("BM_ClearOnlyFrame") + msaa + kRun;
      if (!r.Has(clear)) continue;
      const std::string label = *msaa ? " (4x MSAA)" : "";
      bench::Figure(("clear-only frame" + label).c_str(), r.Ms(clear), "ms", "the floor");
      const std::string busy = std::string("BM_BusyBattleFrame") + msaa + kRun;
      const std::string crowd = std::string("BM_HundredMonstersFrame") + msaa + kRun;
      if (r.Has(busy))
        bench::Figure(("busy battle frame / clear-only" + label).c_str(), r.Ms(busy) / r.Ms(clear), "x",
                      "goal <= 3x (busy " + std::to_string(r.Ms(busy)) + " ms)");
      if (r.Has(crowd))
        bench::Figure(("100-monster frame / clear-only" + label).c_str(), r.Ms(crowd) / r.Ms(clear), "x",
                      "goal <= 4x (crowd " + std::to_string(r.Ms(crowd)) + " ms)");
    }
    // The phone's API against desktop GL, each frame measured in this run.
    for (const char* frame : {"BusyBattleFrame", "HundredMonstersFrame", "BusyBattleFrameMsaa4"}) {
      const std::string desk = std::string("BM_") + frame + kRun;
      const std::string es = std::string("BM_") + frame + "Es3" + kRun;
      if (r.Has(desk) && r.Has(es))
        bench::Figure((std::string(frame) + " ES 3.0 / desktop GL").c_str(), r.Ms(es) / r.Ms(desk), "x",
                      "goal ~1x (ES " + std::to_string(r.Ms(es)) + " ms, desktop " + std::to_string(r.Ms(desk)) + " ms)");
    }
  });
}

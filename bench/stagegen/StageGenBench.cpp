// Cost of building a stage at battle start: the generator with the shipped packs and
// templates (its draws re-seed the engine's generator every time), and the load of a
// hand-made stage asset the first time and from the cache.
#include <benchmark/benchmark.h>

#include "engine/io/Resources.h"
#include "game/battle/StageRandomConfig.h"

namespace {

struct Shipped {
  StageEnemyGroup group;
  StageRandomConfig config;
  std::vector<int> pos{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Shipped() {
    engine::Resources::SetRoots({TS_SOURCE_DIR "/data"});
    group = StageEnemyGroup::Load();
    config = StageRandomConfig::Load();
  }
};

Shipped& Data() {
  static Shipped s;
  return s;
}

void BM_GenerateStage(benchmark::State& state) {
  auto& d = Data();
  int stage = static_cast<int>(state.range(0));
  int ms = 0;
  size_t monsters = 0;
  for (auto _ : state) {
    StageRandomConfig::millisecondClock = [ms] { return ms; };
    ms = (ms + 7) % 1000;
    StageData s = d.config.GetStageData(stage, d.group, d.pos);
    for (auto& t : s.turns) monsters += t->monsters.size();
    benchmark::DoNotOptimize(s);
  }
  StageRandomConfig::millisecondClock = nullptr;
  state.counters["monsters/stage"] = benchmark::Counter(static_cast<double>(monsters) / state.iterations());
}
BENCHMARK(BM_GenerateStage)->Arg(25)->Arg(29)->Arg(45)->Arg(49)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_LoadHandMadeStage(benchmark::State& state) {
  Data();
  bool cold = state.range(0) == 1;
  for (auto _ : state) {
    if (cold) StageData::ClearAssetCache();
    benchmark::DoNotOptimize(StageData::LoadAsset(19));
  }
}
BENCHMARK(BM_LoadHandMadeStage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Simulation cost without drawing: one frame with many live monsters, and whole stages
// played headless by the autoplay bot.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/Registry.h"
#include "game/bot/Autoplay.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroBattleLinks.h"
#include "game/monsters/MonsterBase.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
const int kSpecies[] = {1, 2, 3, 4, 5, 6, 7, 8};

// A world of n monsters of every regular species spread round an immune hero, all hunting.
void BuildCrowd(int n) {
  static bool once = [] {
    engine::log::Init(engine::log::Level::Error);
    engine::Resources::SetRoots(DefaultDataDirs());
    RegisterGameComponents();
    GameData::staticData().LoadDataStatic();
    HeroBattleLinks::Get() = HeroBattleLinks{};
    return true;
  }();
  (void)once;
  auto& eng = engine::Engine::Instance();
  eng.Reset();
  engine::Random::InitState(5);
  GameData::userData.levelCampaginComplete = 5;

  auto* go = engine::GameObject::Create("Hero");
  go->tag = "Player";
  auto* cc = go->AddComponent<engine::CharacterController>();
  cc->radius = 0.4f;
  cc->height = 2.f;
  cc->center = {0, 1, 0};
  Hero* hero = go->AddComponent<Hero>();
  eng.Tick(kFrame);  // Start without stats: a still target
  hero->data = std::make_shared<HeroDataInGame>();
  hero->data->hpMax = hero->data->hp = 1e9f;
  hero->isImmortal = true;

  for (int i = 0; i < n; ++i) {
    const int id = kSpecies[i % 8];
    const EnemyData* data = GameData::staticData().GetDataEnemy(static_cast<EnemyID>(id));
    // Rings of 40 round the hero, 1.5 units apart.
    const float ring = 4.f + 1.5f * static_cast<float>(i / 40);
    const float a = 6.2831853f * static_cast<float>(i % 40) / 40.f;
    auto* m = engine::Prefab::Instantiate("Monsters/Monster" + std::to_string(id),
                                          glm::vec3(ring * std::cos(a), 0.f, ring * std::sin(a)), glm::quat(1, 0, 0, 0));
    m->GetComponent<MonsterBase>()->StartMonster(nullptr, MonsterDataInGame(*data, 5, 0, 1.f));
  }
  // Two seconds in: every monster has noticed the hero and the fight is on.
  for (int i = 0; i < 120; ++i) eng.Tick(kFrame);
}

void BM_SimulationStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BuildCrowd(n);
  auto& eng = engine::Engine::Instance();
  for (auto _ : state) eng.Tick(kFrame);
  state.counters["monsters"] = n;
  state.counters["per_monster"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["objects"] = static_cast<double>(eng.objects().size());
  eng.Reset();
}
BENCHMARK(BM_SimulationStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WholeStages(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / ("ts_bench_sim_" + std::to_string(::getpid()))).string();
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    GameData::userData = UserData();  // the crowd bench left its own record in memory
    HeroBattleLinks::Restore();
    BootConfig c;
    c.dataDirs = DefaultDataDirs();
    c.saveDir = dir;
    c.seed = 7;
    c.logLevel = "error";
    c.logToFile = false;
    std::string error;
    if (!Boot(c, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    AutoplayOptions o;
    o.stageFrom = 1;
    o.stageTo = std::getenv("TS_BENCH_STAGES") ? std::atoi(std::getenv("TS_BENCH_STAGES")) : 5;
    const double gameStart = engine::Time::time;
    AutoplayReport r = PlayStages(o);
    double battleSeconds = 0.0;
    for (const auto& s : r.stages) battleSeconds += s.gameTime;
    const double gameSeconds = engine::Time::time - gameStart;
    state.counters["battles"] = static_cast<double>(r.stages.size());
    state.counters["won"] = r.won;
    state.counters["battle_game_s"] = battleSeconds;
    state.counters["game_s"] = gameSeconds;
    state.counters["wall_s"] = r.wallSeconds;
    state.counters["game_per_wall"] = r.wallSeconds > 0 ? gameSeconds / r.wallSeconds : 0.0;
    Shutdown();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WholeStages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Simulation cost without drawing: one frame with many live monsters, and whole stages
// played headless by the autoplay bot.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Boot.h"
#include "bench/BenchSummary.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/Registry.h"
#include "game/bot/Autoplay.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/battle/BattleContext.h"
#include "game/monsters/MonsterBase.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kMeasuredFrames = 600;
const int kSpecies[] = {1, 2, 3, 4, 5, 6, 7, 8};

// A world of n monsters of every regular species spread round an immune hero, all hunting,
// laid out as the game scene is: the sound manager first, then the hero manager, the arena,
// the hero and the monsters. As in a game, every monster starts inside the arena: the arena
// is widened (not heightened) until its walls enclose the crowd's rings, and a ring slot on
// a rock is skipped.
// The crowd's battle: the scene's hero manager answers the monsters; nothing else is wired.
struct CrowdHeroes : BattleHeroes {
  HeroController* controller = nullptr;
  Hero* TheHero() const override { return controller->hero.get(); }
  Hero* FindNearestHeroByRange(glm::vec3 pos, float range) const override {
    return controller->FindNearestHeroByRange(pos, range);
  }
};

// Returns how many monsters started outside the walls (none, unless the layout is wrong).
int BuildCrowd(int n) {
  static CrowdHeroes crowd;
  static bool once = [] {
    engine::log::Init(engine::log::Level::Error);
    engine::Resources::SetRoots(DefaultDataDirs());
    RegisterGameComponents();
    GameData::staticData().LoadDataStatic();
    return true;
  }();
  (void)once;
  auto& eng = engine::Engine::Instance();
  eng.Reset();
  engine::Random::InitState(5);
  GameData::userData.levelCampaginComplete = 5;

  engine::Prefab::Instantiate("Scenes/Splash/Sound", glm::vec3(0.f), glm::quat(1, 0, 0, 0));
  auto* heroes = engine::GameObject::Create("HeroController")->AddComponent<HeroController>();
  // Rings of 40 round the hero, 1.5 units apart; the walls' inner faces stand at 11 units.
  const auto ringOf = [](int slot) { return 4.f + 1.5f * static_cast<float>(slot / 40); };
  const float widen = std::max(1.f, (ringOf(n - 1 + n / 8) + 2.f) / 11.f);
  engine::GameObject* map = engine::Prefab::Instantiate("Map/Map1", glm::vec3(0.f), glm::quat(1, 0, 0, 0));
  map->transform()->localScale = {widen, 1.f, widen};
  std::vector<std::pair<glm::vec2, glm::vec2>> rocks;  // footprints grown by a body's width
  for (auto* box : map->GetComponentsInChildren<engine::BoxCollider>()) {
    const glm::vec3 c = box->worldCenter(), half = box->size * box->transform()->lossyScale() * 0.5f;
    if (std::max(half.x, half.z) < 4.f * widen) rocks.push_back({glm::vec2(c.x, c.z), glm::vec2(half.x, half.z) + 1.f});
  }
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
  heroes->hero = hero;
  crowd.controller = heroes;
  BattleContext battle;
  battle.heroes = &crowd;

  const auto slotAt = [&](int slot) {
    const float a = 6.2831853f * static_cast<float>(slot % 40) / 40.f;
    return ringOf(slot) * glm::vec2(std::cos(a), std::sin(a));
  };
  const auto onRock = [&](glm::vec2 at) {
    for (auto& [c, half] : rocks)
      if (glm::all(glm::lessThan(glm::abs(at - c), half))) return true;
    return false;
  };
  int outside = 0;
  for (int i = 0, slot = 0; i < n; ++i, ++slot) {
    const int id = kSpecies[i % 8];
    const EnemyData* data = GameData::staticData().GetDataEnemy(static_cast<EnemyID>(id));
    while (onRock(slotAt(slot))) ++slot;
    const glm::vec2 at = slotAt(slot);
    outside += std::max(std::fabs(at.x), std::fabs(at.y)) > 11.f * widen - 0.5f;
    auto* m = engine::Prefab::Instantiate("Monsters/Monster" + std::to_string(id), glm::vec3(at.x, 0.f, at.y),
                                          glm::quat(1, 0, 0, 0));
    m->GetComponent<MonsterBase>()->StartMonster(battle, MonsterDataInGame(*data, 5, 0, 1.f));
  }
  // Two seconds in: every monster has noticed the hero and the fight is on.
  for (int i = 0; i < 120; ++i) eng.Tick(kFrame);
  return outside;
}

void BM_SimulationStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int outside = BuildCrowd(n);
  auto& eng = engine::Engine::Instance();
  for (auto _ : state) eng.Tick(kFrame);
  state.counters["monsters"] = n;
  state.counters["per_monster"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["outside_arena"] = outside;
  state.counters["objects"] = static_cast<double>(eng.objects().size());
  eng.Reset();
}
// A fixed count of frames: every run and every crowd size measures the same stretch of the
// fight (game seconds 2 to 12), where a count chosen by time would measure a big crowd's
// first frames only (still walking in) and a small one's whole fight.
BENCHMARK(BM_SimulationStep)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

int StagesToPlay() { return std::getenv("TS_BENCH_STAGES") ? std::atoi(std::getenv("TS_BENCH_STAGES")) : 5; }

void BM_WholeStages(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / ("ts_bench_sim_" + std::to_string(::getpid()))).string();
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    GameData::userData = UserData();  // the crowd bench left its own record in memory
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
    o.stageTo = StagesToPlay();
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

int main(int argc, char** argv) {
  return bench::RunWithSummary(argc, argv, [](const bench::SummaryReporter& r) {
    auto step = [&](int n) { return "BM_SimulationStep/" + std::to_string(n) + "/iterations:" + std::to_string(kMeasuredFrames); };
    if (r.Has(step(100))) bench::Figure("step, 100 monsters", r.Ms(step(100)), "ms", "goal <= 0.1 ms");
    if (r.Has(step(1000))) bench::Figure("step, 1000 monsters", r.Ms(step(1000)), "ms", "goal <= 1 ms");
    if (r.Has(step(3000)) && r.Has(step(1000)))
      bench::Figure("step, 3000 monsters / 1000 monsters", r.Ms(step(3000)) / r.Ms(step(1000)), "x",
                    "goal <= 3.5x (3000: " + std::to_string(r.Ms(step(3000))) + " ms)");
    for (const char* name : {"BM_WholeStages/iterations:1", "BM_WholeStages/iterations:1/real_time"})
      if (r.Has(name))
        bench::Figure(("whole stages 1-" + std::to_string(StagesToPlay()) + ", game / wall").c_str(),
                      r.Counter(name, "game_per_wall"), "x", "goal >= 1500x");
  });
}

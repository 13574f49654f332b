// The five arenas: what the controller takes from them, and that their points are usable.
#include "BattleTestUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/render/Sky.h"
#include "game/battle/ArenaMap.h"
#include "game/hero/HeroController.h"

namespace {

struct ArenaTest : BattleTest {
  void SetUp() override {
    BattleTest::SetUp();
    engine::physics::RegisterComponents();
    engine::render::RegisterComponents();
    MakeBattle({});
  }
  // The battle as the scene "Game" holds it: it picks an arena and a sky when it opens.
  void NewBattleWithArena() {
    engine::GameObject::Destroy(game->gameObject());
    Frames(1);
    engine::Json battle = {{"name", "Battle"},
                           {"components",
                            {{{"type", "GamePlayController"}, {"monsterController", "."}},
                             {{"type", "MonsterController"}, {"gameController", "."}}}}};
    auto* go = engine::Prefab::InstantiateJson(battle, nullptr, "test battle");
    game = go->GetComponent<GamePlayController>();
    spawner = go->GetComponent<MonsterController>();
    Frames(1);
  }
};

TEST_F(ArenaTest, EachArenaGivesTheBattleItsPointsAndFormation) {
  for (int n = 1; n <= 5; ++n) {
    game->LoadArena(n);
    ASSERT_TRUE(game->arena) << n;
    EXPECT_EQ(game->arena->transform()->position(), glm::vec3(0.f));
    ASSERT_GE(game->posSpawns.size(), 10u) << "nine monster points and the hero's";
    EXPECT_GE(spawner->posTeams.size(), 3u);
    EXPECT_EQ(spawner->posTeams[0], glm::vec3(0.f)) << "the first monster of a point stands on it";
    glm::vec3 hero = game->GetPositionSpawn(ArenaMap::kHeroSpawnIndex);
    int obstacles = 0;
    for (auto* box : game->arena->GetComponentsInChildren<engine::BoxCollider>()) {
      EXPECT_EQ(box->gameObject()->tag, "Map") << "Map" << n << "/" << box->gameObject()->name();
      ++obstacles;
      // No point (with its formation) inside an obstacle.
      glm::vec3 c = box->gameObject()->transform()->position();
      glm::vec3 half = box->size * 0.5f;
      for (size_t i = 0; i < game->posSpawns.size(); ++i)
        for (auto& off : spawner->posTeams) {
          glm::vec3 p = game->posSpawns[i] + off;
          bool inside = std::abs(p.x - c.x) < half.x + 0.5f && std::abs(p.z - c.z) < half.z + 0.5f;
          EXPECT_FALSE(inside) << "Map" << n << " point " << i + 1 << " in " << box->gameObject()->name();
        }
    }
    EXPECT_GE(obstacles, 5) << "walls and rocks";
    // No monster point is within a few strides of the hero's start: a turn never opens with
    // a pack already in reach (the ranged species reach up to 8 units).
    for (size_t i = 0; i < game->posSpawns.size(); ++i)
      if (static_cast<int>(i) != ArenaMap::kHeroSpawnIndex)
        EXPECT_GE(glm::distance(game->posSpawns[i], hero), 8.f * game->dvkc) << "Map" << n << " point " << i + 1;
  }
  engine::Engine::Instance().Tick(0.1f);
  int maps = 0;
  for (auto& o : engine::Engine::Instance().objects())
    if (!o->destroyPending() && o->name().rfind("Map", 0) == 0 && !o->transform()->parent()) ++maps;
  EXPECT_EQ(maps, 1) << "placing an arena replaces the previous one";
}

// The three kinds of data that hold point lists read them one way: every entry an [x, y, z]
// triple of numbers, and a bad one refused with the prefab, component and member named.
TEST_F(ArenaTest, BadPointListsAreRefusedNamingTheFieldForEachKind) {
  const engine::Json bad = engine::Json::parse(R"([[0, 0, 0], [1, "a", 0]])");
  struct Case {
    const char* type;
    const char* key;
    engine::Json extra;
  } cases[] = {
      {"ArenaMap", "posSpawns", engine::Json::object()},
      {"ArenaMap", "posTeams", engine::Json::object()},
      {"GamePlayController", "posSpawns", {{"monsterController", "."}}},
      {"MonsterController", "posTeams", {{"gameController", "."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.key);
    engine::Json component = c.extra;
    component["type"] = c.type;
    component[c.key] = bad;
    engine::Json prefab = {{"name", "Holder"}, {"components", engine::Json::array({component})}};
    // The two battle components find each other on the same object.
    if (std::string(c.type) == "GamePlayController")
      prefab["components"].push_back({{"type", "MonsterController"}, {"gameController", "."}});
    if (std::string(c.type) == "MonsterController")
      prefab["components"].push_back({{"type", "GamePlayController"}, {"monsterController", "."}});
    try {
      engine::Prefab::InstantiateJson(prefab, nullptr, "Map/Test");
      ADD_FAILURE() << "accepted";
    } catch (const engine::PrefabError& e) {
      const std::string want = std::string("Map/Test: Holder/") + c.type + "." + c.key + "[1]: must be an [x, y, z] triple of numbers";
      EXPECT_EQ(std::string(e.what()).substr(0, want.size()), want) << e.what();
    }
  }
}

TEST_F(ArenaTest, TheTutorialBattleHasTheSecondSky) {
  engine::render::RenderSettings::skybox.reset();
  GameData::userData.levelCampaginComplete = 0;
  NewBattleWithArena();
  ASSERT_TRUE(engine::render::RenderSettings::skybox);
  EXPECT_EQ(engine::render::RenderSettings::skybox->name, "Sky2");
  ASSERT_TRUE(game->arena) << "a random arena is placed when the scene opens";
  EXPECT_GE(game->posSpawns.size(), 10u);
}

}  // namespace

#include "game/Registry.h"

namespace {

TEST_F(ArenaTest, TheBattlePrefabOfTheGameSceneIsComplete) {
  RegisterGameComponents();
  auto* go = engine::Prefab::Instantiate("Scenes/Game/Battle");
  auto* battle = go->GetComponent<GamePlayController>();
  ASSERT_NE(battle, nullptr);
  MonsterController* spawner =
      battle->monsterControllerObject ? battle->monsterControllerObject->GetComponent<MonsterController>() : nullptr;
  ASSERT_NE(spawner, nullptr);
  EXPECT_TRUE(battle->heroControllerObject && battle->heroControllerObject->GetComponent<HeroController>());
  EXPECT_TRUE(battle->objFxPowerUpIngame);
  EXPECT_TRUE(battle->objFxPowerUpIngameAuto);
  EXPECT_FALSE(battle->objFxPowerUpIngame->activeSelf());
  EXPECT_GE(battle->posSpawns.size(), 10u);
  EXPECT_GT(battle->dvkc, 0.f);
  EXPECT_TRUE(engine::Prefab::Exists(battle->goTextDamagePrefab)) << battle->goTextDamagePrefab;
  EXPECT_GE(spawner->posTeams.size(), 3u);
}

}  // namespace

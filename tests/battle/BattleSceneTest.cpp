// The battle inside the real scene "Game": the shipped battle prefab with the real hero,
// monsters, home screen and screens. Monsters are struck down from the test, the hero's own
// target search (and its retry every second) advances the turns, and the stage ends on the
// end screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Boot.h"
#include "engine/scene/Engine.h"
#include "game/battle/GamePlayController.h"
#include "game/monsters/MonsterController.h"
#include "game/core/GameData.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/monsters/MonsterBase.h"
#include "game/ui/UIEndgame.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// Completed stages before the battle: the tutorial stage, a generated stage and a generated boss.
struct BattleSceneTest : ::testing::TestWithParam<int> {
  std::string dir;
  void SetUp() override {
    engine::Engine::Instance().Reset();
    dir = (std::filesystem::temp_directory_path() / ("ts_battle_scene_" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    BootConfig c;
    c.dataDirs = DefaultDataDirs();
    c.saveDir = dir;
    c.seed = 7;
    c.logToFile = false;
    c.logLevel = "warn";
    std::string error;
    ASSERT_TRUE(Boot(c, error)) << error;
    for (int i = 0; i < 600 && engine::Engine::Instance().activeSceneName() != "Game"; ++i) RunFrames(1, kDt);
    ASSERT_EQ(engine::Engine::Instance().activeSceneName(), "Game");
    RunFrames(2, kDt);
  }
  void TearDown() override {
    Shutdown();
    std::filesystem::remove_all(dir);
  }
};

TEST_P(BattleSceneTest, TheStageIsWonThroughTheHerosTargetSearch) {
  const int completed = GetParam();
  GamePlayController* game = GamePlayController::Instance();
  ASSERT_NE(game, nullptr);
  MonsterController* spawner = game->monsterControllerObject->GetComponent<MonsterController>();
  ASSERT_NE(spawner, nullptr);
  ASSERT_TRUE(game->arena) << "an arena is placed when the scene opens";
  GameData::userData.levelCampaginComplete = completed;
  GameData::Instance()->isTutorial = completed == 0;
  game->weaponCurrent = WeaponEnum::KATANA;
  game->GameStart();
  ASSERT_EQ(GamePlayController::_state, GameState::PLAYING);
  EXPECT_EQ(game->isStageBoss, (completed + 1) % 10 == 0);
  Hero* hero = game->context.heroes->TheHero();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->transform()->position(), game->GetPositionSpawn(7));
  hero->data->hp = 1e9f;  // this test is about the turns, not the fight

  int kills = 0;
  std::set<int> turnsSeen;
  for (int frame = 0; frame < 60 * 60 && !game->isEndgame; ++frame) {
    turnsSeen.insert(game->turnCount);
    // Every half second strike down whatever stands; the hero looks for a new target shortly
    // after, as it does after its own killing blow.
    if (frame % 30 == 10) hero->FindMonsterTarget();
    if (frame % 30 == 0) {
      for (auto& m : spawner->monsters)
        if (m && m->isLive && m->gameObject()->activeSelf()) {
          m->Attacked(1e6f, false);
          ++kills;
        }
    }
    RunFrames(1, kDt);
  }
  ASSERT_TRUE(game->isEndgame) << "stage " << completed + 1 << " not won in a minute of game time; turn " << game->turnCount << ", kills " << kills;
  EXPECT_EQ(static_cast<int>(turnsSeen.size()), static_cast<int>(game->_stage->turns.size()));
  int monsters = 0;
  for (auto& t : game->_stage->turns) monsters += static_cast<int>(t->monsters.size());
  EXPECT_EQ(kills, monsters);
  EXPECT_EQ(GameData::userData.levelCampaginComplete, completed + 1);
  EXPECT_FALSE(hero->IsDie());
  if (completed == 0) EXPECT_EQ(hero->data->hp, 1e9f) << "the hero takes no damage in the first stage";

  RunFrames(150, kDt);
  auto* top = UIManager::Instance()->TopUI();
  ASSERT_NE(top, nullptr);
  auto* endgame = dynamic_cast<UIEndgame*>(top);
  ASSERT_NE(endgame, nullptr) << "the end screen opens two seconds after the win";
  EXPECT_EQ(endgame->goldDefault, static_cast<float>(GameData::GetGoldBonusStage())) << "the win's reward";
}

INSTANTIATE_TEST_SUITE_P(Stages, BattleSceneTest, ::testing::Values(0, 22, 29));

}  // namespace

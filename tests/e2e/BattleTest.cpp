#include <cmath>

#include "E2eWorld.h"
#include "game/core/StaticGameData.h"

// A hero that never fights: it dies, takes the revive, dies again and the loss is paid.
TEST_F(E2eWorld, LostBattleRevivesOnceThenPaysTheLoss) {
  BootGame(77);
  AutoplayOptions o;
  o.stageFrom = o.stageTo = 4;
  o.maxAttemptsPerStage = 1;
  o.policy.fight = false;
  o.policy.buyUpgrades = false;
  o.policy.takePowerUps = false;
  if (std::getenv("TS_E2E_TRACE")) o.traceEverySeconds = 5.f;
  AutoplayReport r = PlayStages(o);
  ASSERT_EQ(r.stages.size(), 1u);
  const StageReport& s = r.stages[0];
  EXPECT_EQ(s.stage, 4);
  EXPECT_EQ(s.result, "loss");
  EXPECT_EQ(s.deaths, 2);
  EXPECT_EQ(s.revives, 1);
  EXPECT_EQ(GameData::userData.levelCampaginComplete, 3);
  // The loss pays 60 % of the stage bonus of the completed stages (no kills were made).
  const double base = GameData::GetGoldBonusStage();
  EXPECT_NEAR(s.goldAfter - s.goldBefore, std::trunc(0.6 * base), 1.0);
  std::printf("lost stage 4 after %.1f s: gold %.0f -> %.0f\n", s.gameTime, s.goldBefore, s.goldAfter);
}

// Each boss, forced by its stage, is fought until one side falls, and shows all its skills.
TEST_F(E2eWorld, EveryBossIsFoughtToItsEndUsingAllThreeSkills) {
  BootGame(99);
  for (int stage : {10, 20, 30, 40}) {
    SCOPED_TRACE(stage);
    AutoplayOptions o;
    o.stageFrom = o.stageTo = stage;
    o.maxAttemptsPerStage = 1;
    o.policy.buyUpgrades = false;
    if (std::getenv("TS_E2E_TRACE")) o.traceEverySeconds = 5.f;
    // A hero with a fair share of upgrades for this point of the game.
    UserData& u = GameData::userData;
    u.levelAtkDamage = u.levelHp = 1 + stage;
    u.levelAtkSpeed = u.levelCrit = 1 + stage / 2;
    u.levelCampaginComplete = stage - 1;
    AutoplayReport r = PlayStages(o);
    ASSERT_EQ(r.stages.size(), 1u);
    const StageReport& s = r.stages[0];
    EXPECT_NE(s.result, "unfinished");
    EXPECT_EQ(s.bossSkills.size(), 3u) << "skills seen: " << s.bossSkills.size();
    std::printf("boss stage %d: %s in %.1f s, deaths %d, skills %zu, dodges %d\n", stage, s.result.c_str(), s.gameTime,
                s.deaths, s.bossSkills.size(), s.dodges);
  }
}

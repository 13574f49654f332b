#include "E2eWorld.h"
#include "game/ui/HomeManager.h"

TEST_F(E2eWorld, FirstBattleIsWonPaysItsRewardAndReturnsHome) {
  BootGame();
  AutoplayOptions o;
  o.stageFrom = o.stageTo = 1;
  o.policy.buyUpgrades = false;
  if (std::getenv("TS_E2E_TRACE")) o.traceEverySeconds = 5.f;
  AutoplayReport r = PlayStages(o);
  ASSERT_EQ(r.stages.size(), 1u);
  const StageReport& s = r.stages[0];
  EXPECT_EQ(s.result, "win");
  EXPECT_EQ(s.deaths, 0);
  EXPECT_EQ(GameData::userData.levelCampaginComplete, 1);
  // The end screen paid at least the stage's reward on top of the kills.
  EXPECT_GE(s.goldAfter - s.goldBefore, GameData::GetGoldBonusStage());
  // The reload brought the home screen back, ready for the next battle.
  AutoplayBot idle;
  idle.policy.pressPlay = false;
  EXPECT_TRUE(RunUntil(
      [&] {
        idle.Frame();
        return idle.screen() == AutoplayBot::Screen::Home;
      },
      10.0));
  EXPECT_EQ(engine::Engine::Instance().activeSceneName(), "Game");
  std::printf("stage 1: %.1f s of battle, gold %.0f -> %.0f\n", s.gameTime, s.goldBefore, s.goldAfter);
}

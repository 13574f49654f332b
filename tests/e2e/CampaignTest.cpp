#include <algorithm>
#include <fstream>

#include "E2eWorld.h"

// Forty stages in a row from a fresh save, as a steady player who comes back every few hours
// (gift and missions claimed, the gold spent on upgrades between battles); the run's record
// goes to the test output.
TEST_F(E2eWorld, FortyStagesInARowWithUpgradesBetweenBattles) {
  BootGame(2026);
  AutoplayOptions o;
  o.stageFrom = 1;
  o.stageTo = 40;
  o.hoursBetweenBattles = 2.7;
  o.maxAttemptsPerStage = 3;
  o.reportFile = saveDir + "/report.json";
  AutoplayReport r = PlayStages(o);

  int wins = 0, deaths = 0, highest = 0;
  std::printf("stage result  time   deaths revives  gold before -> after   atk spd crit hp\n");
  for (const StageReport& s : r.stages) {
    wins += s.result == "win";
    deaths += s.deaths;
    if (s.result == "win") highest = std::max(highest, s.stage);
    std::printf("%5d %-6s %6.1f %6d %7d %12.0f -> %-9.0f %3d %3d %4d %3d\n", s.stage, s.result.c_str(), s.gameTime, s.deaths,
                s.revives, s.goldBefore, s.goldAfter, s.levelAtk, s.levelAtkSpeed, s.levelCrit, s.levelHp);
  }
  std::printf("won %d of %zu battles, highest stage %d, deaths %d, %.1f s of wall time\n", wins, r.stages.size(), highest,
              deaths, r.wallSeconds);

  ASSERT_FALSE(r.stages.empty());
  EXPECT_EQ(r.unfinished, 0);
  // Stages only move forward on a win, and every battle ended with the end screen's pay.
  for (size_t i = 0; i < r.stages.size(); ++i) {
    const StageReport& s = r.stages[i];
    EXPECT_GT(s.goldAfter, s.goldBefore) << "stage " << s.stage;
    if (i > 0) {
      EXPECT_EQ(s.stage, r.stages[i - 1].stage + (r.stages[i - 1].result == "win" ? 1 : 0));
    }
  }
  // Gold was spent: the upgrade levels grew over the run.
  const StageReport& last = r.stages.back();
  EXPECT_GT(last.levelAtk + last.levelAtkSpeed + last.levelCrit + last.levelHp, 4);
  // The whole run is won by a player who dodges, bosses of stages 10 to 40 included, and the
  // rewards that come with time were taken.
  EXPECT_EQ(highest, 40) << r.stopReason;
  EXPECT_GE(r.giftsClaimed, 5);
  EXPECT_GE(r.missionsClaimed, 1);
  // The report on disk holds the same battles.
  std::ifstream in(o.reportFile);
  ASSERT_TRUE(in.good());
  const engine::Json j = engine::Json::parse(in);
  EXPECT_EQ(j["stages"].size(), r.stages.size());
}

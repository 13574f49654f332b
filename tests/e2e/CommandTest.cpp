#include <fstream>

#include "E2eWorld.h"

// The command form: the exit code tells whether every stage was won, and the report holds
// each battle with its result, time, deaths, revives, gold and upgrade levels.
TEST_F(E2eWorld, AutoplayCommandWritesItsReportAndExitCode) {
  BootGame(5);
  AutoplayOptions bad;
  bad.stageFrom = 3;
  bad.stageTo = 2;
  EXPECT_EQ(RunAutoplay(bad), 2);

  AutoplayOptions o;
  o.stageFrom = 1;
  o.stageTo = 2;
  o.reportFile = saveDir + "/run.json";
  const int code = RunAutoplay(o);
  std::ifstream in(o.reportFile);
  ASSERT_TRUE(in.good());
  const engine::Json j = engine::Json::parse(in);
  ASSERT_GE(j["stages"].size(), 2u);
  for (const auto& s : j["stages"]) {
    for (const char* k : {"stage", "result", "gameTime", "deaths", "revives", "goldBefore", "goldAfter", "upgrades"})
      EXPECT_TRUE(s.contains(k)) << k;
    EXPECT_TRUE(s["upgrades"].contains("atk") && s["upgrades"].contains("hp"));
  }
  const bool allWon = j["won"].get<int>() >= 2 && j["unfinished"].get<int>() == 0;
  EXPECT_EQ(code, allWon ? 0 : 1);

  // A report path that cannot be written is a failure of the command, not of the game.
  AutoplayOptions unwritable;
  unwritable.stageFrom = unwritable.stageTo = 3;
  unwritable.maxAttemptsPerStage = 1;
  unwritable.reportFile = saveDir + "/no/such/folder/run.json";
  EXPECT_EQ(RunAutoplay(unwritable), 2);
}

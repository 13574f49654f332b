#include <fstream>
#include <string>
#include <vector>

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
  o.hoursBetweenBattles = 8.0;
  std::vector<std::string> lines;
  o.progress = [&lines](const std::string& line) { lines.push_back(line); };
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
  // A line per battle for the person watching ("stage 1/2 won in 26 s ..."), then why it stopped.
  ASSERT_EQ(lines.size(), j["stages"].size() + 1);
  EXPECT_EQ(lines[0].rfind("stage 1/2 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines.back().rfind("stopped: ", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("highest stage won " + std::to_string(j["highestStage"].get<int>())), std::string::npos);
  EXPECT_EQ(j["stopReason"], allWon ? "every stage up to 2 was won" : j["stopReason"]);
  // The player comes back 8 hours later, when the gift (stamped at the first launch) is ready,
  // and opens it.
  EXPECT_GE(j["giftsClaimed"].get<int>(), 1);
  EXPECT_EQ(j["hoursBetweenBattles"], 8.0);
  if (allWon) {
    EXPECT_EQ(j["highestStage"], 2);
  }

  // A report path that cannot be written is a failure of the command, not of the game.
  AutoplayOptions unwritable;
  unwritable.stageFrom = unwritable.stageTo = 3;
  unwritable.maxAttemptsPerStage = 1;
  unwritable.reportFile = saveDir + "/no/such/folder/run.json";
  EXPECT_EQ(RunAutoplay(unwritable), 2);
}

TEST(AutoplayOptionsTest, StageRangeOfTheCommandLine) {
  const struct {
    const char* text;
    bool ok;
    int from, to;
  } cases[] = {{"1-30", true, 1, 30}, {"7", true, 7, 7}, {"10-10", true, 10, 10}, {"30-1", false, 0, 0},
               {"0-5", false, 0, 0},  {"a-b", false, 0, 0}, {"-3", false, 0, 0},  {"3-", false, 0, 0},
               {"", false, 0, 0},     {"1-9999999", false, 0, 0}, {"2--4", false, 0, 0}};
  for (const auto& c : cases) {
    AutoplayOptions o;
    std::string error;
    EXPECT_EQ(ParseStageRange(c.text, o, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(o.stageFrom, c.from) << c.text;
      EXPECT_EQ(o.stageTo, c.to) << c.text;
    } else {
      EXPECT_NE(error.find("--stages"), std::string::npos) << c.text;
    }
  }
}

// The shipped stage data: twenty hand-made stages with a ramp, the groups and the templates
// that carry it on from stage 21, and the designer's print command.
#include <gtest/gtest.h>

#include <set>

#include "engine/io/Resources.h"
#include "game/battle/ArenaMap.h"
#include "game/battle/StageRandomConfig.h"
#include "game/battle/StageTool.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"

namespace {

// Checks the data under data/ stage by stage: species, spawn points, bosses, hit points and
// printed output. The fixture points Resources at that folder, empties the asset cache and the
// pack memory before a test, and restores the generator's static state after it. The difficulty
// test puts hand-made and generated stages through one hit point sum, and the print tests compare
// parsed output with what StageData and the generator return. Two generated stages are sure to
// match only if clock value and pack memory are the same, so the tests set both before comparing.
const std::set<int> kSpecies = {1, 2, 3, 4, 5, 6, 7, 8};
const std::set<int> kBosses = {100, 101, 102, 103};

// lastRandom and countReset are static and outlive a test, so they are saved and written back;
// otherwise packs drawn in one test would steer the draws of the next.
struct StageAssetsTest : ::testing::Test {
  std::map<std::string, std::vector<int>> savedLast;
  std::map<std::string, int> savedCount;
  void SetUp() override {
    engine::Resources::SetRoots({TS_SOURCE_DIR "/data"});
    StageData::ClearAssetCache();
    savedLast = StageRandomConfig::lastRandom;
    savedCount = StageRandomConfig::countReset;
    ClearMemory();
  }
  // The clock goes back to null, because a lambda left there would fix the millisecond for later
  // tests in the same process.
  void TearDown() override {
    StageRandomConfig::lastRandom = savedLast;
    StageRandomConfig::countReset = savedCount;
    StageRandomConfig::millisecondClock = nullptr;
    StageData::ClearAssetCache();
  }
  static void ClearMemory() {
    for (const char* g : {"A", "B", "C", "D"}) {
      StageRandomConfig::lastRandom[g].clear();
      StageRandomConfig::countReset[g] = 0;
    }
  }
  // Points are numbered from 1, so this count is also the highest valid posSpawn.
  static int SpawnPoints() {
    return ArenaMap::CountSpawnPoints(engine::Resources::RequireJson("Map/Map1"));
  }
  static int MonsterCount(const StageData& s) {
    int n = 0;
    for (auto& t : s.turns) n += static_cast<int>(t->monsters.size());
    return n;
  }
};

TEST_F(StageAssetsTest, HandMadeStagesRampFromTheTutorialToTwoBosses) {
  int points = SpawnPoints();
  ASSERT_GE(points, 10) << "nine monster points plus the hero's";
  std::set<int> introduced;
  int previousNewSpecies = 0;
  for (int n = 1; n <= 20; ++n) {
    auto s = StageData::LoadAsset(n);
    ASSERT_FALSE(s->turns.empty()) << "Stage" << n;
    std::set<int> here;
    for (auto& t : s->turns) {
      ASSERT_FALSE(t->monsters.empty()) << "Stage" << n;
      for (auto& m : t->monsters) {
        EXPECT_LE(m.posSpawn, points) << "Stage" << n;
        here.insert(ToInt(m.id));
      }
    }
    // The hero starts at point 8; no first-turn pack waits on top of it.
    for (auto& m : s->turns[0]->monsters) EXPECT_NE(m.posSpawn, ArenaMap::kHeroSpawnIndex + 1) << "Stage" << n;
    // Every tenth stage leaves the loop body here, so boss ids do not reach introduced, where they
    // would break the comparison with kSpecies below.
    if (n % 10 == 0) {
      ASSERT_EQ(MonsterCount(*s), 1) << "Stage" << n << " is a boss";
      EXPECT_TRUE(kBosses.count(ToInt(s->turns[0]->monsters[0].id))) << "Stage" << n;
      continue;
    }
    // fresh is counted before this stage's ids are merged into introduced. With 1 and 2 already
    // known, a stage of 1, 2 and 3 has one new species; a stage of 3 and 4 has two and fails.
    int fresh = 0;
    for (int id : here) {
      EXPECT_TRUE(kSpecies.count(id)) << "Stage" << n << " species " << id;
      if (!introduced.count(id)) ++fresh;
    }
    EXPECT_LE(fresh, 1) << "Stage" << n << ": species come one at a time";
    if (fresh) previousNewSpecies = n;
    introduced.insert(here.begin(), here.end());
  }
  EXPECT_EQ(introduced, kSpecies) << "every species appears before stage 21";
  EXPECT_LT(previousNewSpecies, 20);
  // The tutorial: few monsters of the first species; stage 19 asks for far more.
  auto first = StageData::LoadAsset(1);
  EXPECT_LE(MonsterCount(*first), 6);
  EXPECT_GE(first->turns.size(), 2u) << "the move hint is shown at the second turn";
  EXPECT_GE(MonsterCount(*StageData::LoadAsset(19)), 3 * MonsterCount(*first));
  EXPECT_NE(ToInt(StageData::LoadAsset(10)->turns[0]->monsters[0].id),
            ToInt(StageData::LoadAsset(20)->turns[0]->monsters[0].id));
}

TEST_F(StageAssetsTest, GeneratedStagesKeepTheRamp) {
  auto group = StageEnemyGroup::Load();
  auto cfg = StageRandomConfig::Load();
  ASSERT_EQ(cfg.stages.size(), 9u);
  ASSERT_EQ(group.boss.size(), 4u);
  std::set<int> bosses;
  for (auto id : group.boss) bosses.insert(ToInt(id));
  EXPECT_EQ(bosses, kBosses);
  EXPECT_EQ(ToInt(group.boss[0]), 100) << "stage 10's boss comes first, stage 20's second";
  EXPECT_EQ(ToInt(group.boss[1]), 101);
  for (auto* g : {&group.groupA, &group.groupB, &group.groupC, &group.groupD}) {
    // The pack memory gathers up to three draws of a group, so three packs are enough for three
    // draws in a row to differ.
    ASSERT_GE(g->size(), 3u);
    for (auto& p : *g)
      for (auto id : p.monsters) EXPECT_TRUE(kSpecies.count(ToInt(id)));
  }
  std::vector<int> pos;
  for (int i = 1; i <= SpawnPoints(); ++i) pos.push_back(i);
  // Difficulty as the hit points a stage asks the hero to take down, averaged over clock starts.
  auto& catalogue = GameData::staticData();
  catalogue.LoadDataStaticEnemy();
  // The turn index goes into the hit point lookup along with the stage. A turn object listed
  // several times, as happens above stage 40, is added once per listing.
  auto hp = [&](int stage, const StageData& s) {
    double sum = 0;
    for (size_t t = 0; t < s.turns.size(); ++t)
      for (auto& m : s.turns[t]->monsters) sum += catalogue.GetHPEnemy(m.id, stage, static_cast<int>(t));
    return sum;
  };
  auto stageHp = [&](int stage) {
    if (stage <= 20) return hp(stage, *StageData::LoadAsset(stage));
    double sum = 0;
    int n = 0;
    // Steps of 37 from 0 to 999 give 28 clock starts. The memory is cleared for each, so a sample
    // depends on its millisecond alone and a repeated call for the same stage returns the same
    // average.
    for (int ms = 0; ms < 1000; ms += 37, ++n) {
      ClearMemory();
      StageRandomConfig::millisecondClock = [ms] { return ms; };
      StageData s = cfg.GetStageData(stage, group, pos);
      for (auto& t : s.turns) EXPECT_FALSE(t->monsters.empty()) << stage;
      sum += hp(stage, s);
    }
    return sum / n;
  };
  // A sawtooth: each decade opens easier than the one before ended, but every position of a
  // decade is harder than the same position of the decade before; bosses are apart.
  for (int decade = 1; decade <= 5; ++decade) {
    // For decade 2 and d 3 this sets stage 23, a generated one, against stage 13, a hand-made one.
    for (int d = 1; d <= 9; ++d) {
      int stage = decade * 10 + d;
      EXPECT_GT(stageHp(stage), stageHp(stage - 10)) << "stage " << stage << " against " << stage - 10;
    }
    EXPECT_GT(stageHp(decade * 10 + 9), 1.5 * stageHp(decade * 10 + 1)) << "decade " << decade;
  }
  EXPECT_LT(stageHp(1), stageHp(2)) << "the tutorial is the easiest stage";
}

TEST_F(StageAssetsTest, PrintStageWritesTheStageForm) {
  testing::internal::CaptureStdout();
  ASSERT_EQ(PrintStage(7, std::nullopt), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(engine::Json::parse(out), StageData::LoadAsset(7)->ToJson());
  EXPECT_EQ(out.find("\"id\":\""), std::string::npos) << "ids are numbers";

  // Generated: the same seed in a fresh memory gives the same stage; it is what the game makes.
  testing::internal::CaptureStdout();
  ASSERT_EQ(PrintStage(35, 12), 0);
  std::string a = testing::internal::GetCapturedStdout();
  // The first print left its packs in the memory and the second would steer away from them, so
  // both must start from an empty one.
  ClearMemory();
  testing::internal::CaptureStdout();
  ASSERT_EQ(PrintStage(35, 12), 0);
  std::string b = testing::internal::GetCapturedStdout();
  EXPECT_EQ(a, b);
  ClearMemory();
  std::vector<int> pos;
  for (int i = 1; i <= SpawnPoints(); ++i) pos.push_back(i);
  // Seed 12 stands for clock millisecond 12: a direct call with that clock, an empty memory and
  // all points of the map must give the printed stage.
  StageRandomConfig::millisecondClock = [] { return 12; };
  EXPECT_EQ(engine::Json::parse(a), StageRandomConfig::Load().GetStageData(35, StageEnemyGroup::Load(), pos).ToJson());

  testing::internal::CaptureStdout();
  // Stage 40 takes the fourth of four bosses, hence id 103; no seed is needed, as a boss stage
  // makes no draw.
  ASSERT_EQ(PrintStage(40, std::nullopt), 0);
  EXPECT_EQ(engine::Json::parse(testing::internal::GetCapturedStdout())["turns"][0]["monsters"][0]["id"], 103);
}

TEST_F(StageAssetsTest, PrintStageRefusesBadArguments) {
  testing::internal::CaptureStderr();
  // Status 2 is for bad arguments, 1 for bad data. The seeds 1000 and -1 lie just outside the 0 to
  // 999 of a clock millisecond.
  EXPECT_EQ(PrintStage(0, std::nullopt), 2);
  EXPECT_EQ(PrintStage(-3, std::nullopt), 2);
  EXPECT_EQ(PrintStage(25, 1000), 2);
  EXPECT_EQ(PrintStage(25, -1), 2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("stage numbers start at 1"), std::string::npos);
  // Missing data is a data error, not a crash.
  engine::Resources::SetRoots({TS_BINARY_DIR "/no-such-data"});
  // Without this, a stage cached by an earlier load could hide the missing folder.
  StageData::ClearAssetCache();
  testing::internal::CaptureStderr();
  EXPECT_EQ(PrintStage(3, std::nullopt), 1);
  EXPECT_EQ(PrintStage(33, std::nullopt), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Stage3"), std::string::npos);
}

}  // namespace

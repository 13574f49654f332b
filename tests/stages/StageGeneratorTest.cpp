// The stage generator: boss rotation, templates per digit, the two pack-count rules, spawn
// points per pack, the per-group avoidance memory and the seeding chain.
#include <gtest/gtest.h>

#include <set>

#include "engine/io/Random.h"
#include "engine/scene/Application.h"
#include "engine/scene/Time.h"
#include "game/battle/StageRandomConfig.h"

namespace {

// Runs GetStageData and SetStageTurn on small made-up groups whose monster ids tell group and
// pack, so a test can read the draws back out of a stage. The result depends on the stage number,
// the templates, the groups, the free points, the clock millisecond and the static memory in
// lastRandom and countReset. Tests therefore fix the clock with AtMillisecond and clear or restore
// the memory when two results must match. Below stage 40 a template's counts decide the packs;
// above it the template gives only the number of turns. The last tests read JSON and check what is
// refused.
EnemyID Id(int v) { return static_cast<EnemyID>(v); }

StageGroupItem Pack(std::initializer_list<int> ids) {
  StageGroupItem p;
  for (int i : ids) p.monsters.push_back(Id(i));
  return p;
}

// Spawn points are numbered from 1: Points(9) is 1 to 9. Tests that call SetStageTurn directly
// need a fresh list for each call, since a draw takes its point out.
std::vector<int> Points(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

// Groups whose packs are single monsters with ids telling group and pack apart:
// group A pack i has id 10 + i, B 20 + i, C 30 + i, D 40 + i.
StageEnemyGroup Groups(int packsPerGroup = 5) {
  StageEnemyGroup g;
  // packsPerGroup must stay at 10 or below: an eleventh pack of A would get id 20, which is the
  // first pack of B.
  for (int i = 0; i < packsPerGroup; ++i) {
    g.groupA.push_back(Pack({10 + i}));
    g.groupB.push_back(Pack({20 + i}));
    g.groupC.push_back(Pack({30 + i}));
    g.groupD.push_back(Pack({40 + i}));
  }
  g.boss = {Id(100), Id(101), Id(102), Id(103)};
  return g;
}

StageRandomItem Item(int a, int b, int c, int d) { return {a, b, c, d}; }

// Nine templates; entry e has e + 1 turns, each asking for (1, 1, e % 2, 0) packs.
StageRandomConfig Config() {
  StageRandomConfig cfg;
  for (int e = 0; e < 9; ++e) {
    StageRandom tpl;
    // Entry 0 gives one turn and entry 8 nine. Only the odd entries, which serve the digits 2, 4,
    // 6 and 8, ask for a C pack.
    for (int t = 0; t <= e; ++t) tpl.turns.push_back(Item(1, 1, e % 2, 0));
    cfg.stages.push_back(tpl);
  }
  return cfg;
}

// The generator keeps its memory and clock in static members, so a test must not leave its own
// values there for the next one.
struct StageGeneratorTest : ::testing::Test {
  std::map<std::string, std::vector<int>> savedLast;
  std::map<std::string, int> savedCount;
  void SetUp() override {
    savedLast = StageRandomConfig::lastRandom;
    savedCount = StageRandomConfig::countReset;
    ClearMemory();
  }
  void TearDown() override {
    StageRandomConfig::lastRandom = savedLast;
    StageRandomConfig::countReset = savedCount;
    StageRandomConfig::millisecondClock = nullptr;
  }
  static void ClearMemory() {
    for (const char* g : {"A", "B", "C", "D"}) {
      StageRandomConfig::lastRandom[g].clear();
      StageRandomConfig::countReset[g] = 0;
    }
  }
  // ms is captured by value, because the clock is called after this function has returned.
  static void AtMillisecond(int ms) {
    StageRandomConfig::millisecondClock = [ms] { return ms; };
  }
  static int Group(EnemyID id) { return ToInt(id) / 10; }  // 1..4 for A..D
};

TEST_F(StageGeneratorTest, EveryTenthStageIsOneBossAtPointFiveInRotation) {
  // Boss index (k mod B) - 1, wrapping to the last boss.
  const std::vector<std::pair<int, int>> cases = {{10, 100}, {20, 101}, {30, 102}, {40, 103},
                                                  {50, 100}, {60, 101}, {110, 102}, {130, 100}};
  auto cfg = Config();
  auto groups = Groups();
  // Stage 110 is k 11: 11 mod 4 is 3, index 2, id 102. Stage 40 is k 4: 4 mod 4 is 0, index -1,
  // which wraps to the last boss, 103.
  for (auto [stage, boss] : cases) {
    auto before = engine::Random::state();
    StageData s = cfg.GetStageData(stage, groups, Points(9));
    ASSERT_EQ(s.turns.size(), 1u) << stage;
    ASSERT_EQ(s.turns[0]->monsters.size(), 1u) << stage;
    EXPECT_EQ(ToInt(s.turns[0]->monsters[0].id), boss) << stage;
    EXPECT_EQ(s.turns[0]->monsters[0].posSpawn, 5) << stage;
    auto after = engine::Random::state();
    EXPECT_EQ(before.x, after.x) << "a boss stage makes no draw";
    EXPECT_EQ(before.w, after.w);
  }
  for (const char* g : {"A", "B", "C", "D"}) EXPECT_EQ(StageRandomConfig::countReset[g], 0);
}

TEST_F(StageGeneratorTest, BossRotationWithOneBossAndNoBoss) {
  auto cfg = Config();
  auto groups = Groups();
  // With one boss, 7 mod 1 is 0 and the index -1 wraps to the only entry. An empty list has no
  // boss to rotate to, so a StageDataError is thrown.
  groups.boss = {Id(102)};
  EXPECT_EQ(ToInt(cfg.GetStageData(70, groups, Points(9)).turns[0]->monsters[0].id), 102);
  groups.boss.clear();
  EXPECT_THROW(cfg.GetStageData(30, groups, Points(9)), StageDataError);
}

TEST_F(StageGeneratorTest, BelowFortyTheTemplateOfTheLastDigitGivesEachTurnItsCounts) {
  StageRandomConfig cfg = Config();
  // Entry 2 (digit 3): three turns asking for A2 B0 C1 D3, A0 B2 C0 D0, A1 B1 C1 D1.
  cfg.stages[2].turns = {Item(2, 0, 1, 3), Item(0, 2, 0, 0), Item(1, 1, 1, 1)};
  auto groups = Groups();
  // Both stages end in 3 and lie below 40, so they share entry 2. Each gets its own clock value,
  // since the counts must not depend on the draws.
  for (int stage : {23, 33}) {
    AtMillisecond(stage);
    StageData s = cfg.GetStageData(stage, groups, Points(9));
    ASSERT_EQ(s.turns.size(), 3u);
    for (size_t t = 0; t < 3; ++t) {
      int counts[5] = {0, 0, 0, 0, 0};
      for (const auto& m : s.turns[t]->monsters) ++counts[Group(m.id)];
      const auto& want = cfg.stages[2].turns[t];
      EXPECT_EQ(counts[1], want.groupA) << stage << " turn " << t;
      EXPECT_EQ(counts[2], want.groupB);
      EXPECT_EQ(counts[3], want.groupC);
      EXPECT_EQ(counts[4], want.groupD);
      // Packs are added group by group, A first.
      for (size_t i = 1; i < s.turns[t]->monsters.size(); ++i)
        EXPECT_LE(Group(s.turns[t]->monsters[i - 1].id), Group(s.turns[t]->monsters[i].id));
    }
    ASSERT_NE(s.turns[0], s.turns[1]) << "below 40 every turn is its own object";
  }
}

TEST_F(StageGeneratorTest, FromFortyOnlyTheNumberOfTemplateTurnsCounts) {
  StageRandomConfig cfg = Config();
  cfg.stages[2].turns = {Item(0, 0, 0, 0), Item(0, 0, 0, 0), Item(0, 0, 0, 0)};
  auto groups = Groups();
  // Counts of zero would make empty turns below 40; at 43 the turns are drawn anyway.
  AtMillisecond(0);
  // The same template is first used below 40, where zero packs in all groups leave three turns
  // without monsters. That shows the packs found at 43 cannot come from the counts.
  StageData low = cfg.GetStageData(33, groups, Points(9));
  ASSERT_EQ(low.turns.size(), 3u);
  for (auto& t : low.turns) EXPECT_TRUE(t->monsters.empty());

  std::set<int> firstCounts;
  for (int ms = 0; ms < 1000; ms += 7) {
    AtMillisecond(ms);
    StageData s = cfg.GetStageData(43, groups, Points(9));
    // Runs of one shared turn; one run per template turn; run length = packs in the turn.
    std::vector<std::pair<StageTurn*, int>> runs;
    // The stage lists a turn once for each of its packs. Turns of 2, 3 and 2 packs give seven
    // entries; grouping neighbours by pointer turns them back into three runs of length 2, 3 and
    // 2.
    for (auto& t : s.turns) {
      if (!runs.empty() && runs.back().first == t.get()) {
        ++runs.back().second;
      } else {
        // Looking through all earlier runs catches a turn object that comes back after another
        // one, which a comparison with the last run alone would take for a new turn.
        for (auto& r : runs) ASSERT_NE(r.first, t.get()) << "a turn object repeats only in one run";
        runs.push_back({t.get(), 1});
      }
    }
    ASSERT_EQ(runs.size(), 3u) << "ms " << ms;
    for (size_t i = 0; i < runs.size(); ++i) {
      auto [turn, k] = runs[i];
      ASSERT_GE(k, 2);
      ASSERT_LE(k, 4);
      ASSERT_EQ(static_cast<int>(turn->monsters.size()), k);
      // k = 2 draws from A/B, 3 from B/C, 4 from C/D.
      for (auto& m : turn->monsters) {
        // For k 2 the allowed groups are 1 and 2, for k 4 they are 3 and 4: a larger pack count
        // goes with later groups.
        int g = Group(m.id);
        EXPECT_TRUE(g == k - 1 || g == k) << "k " << k << " group " << g;
      }
      std::set<int> points;
      for (auto& m : turn->monsters) points.insert(m.posSpawn);
      EXPECT_EQ(static_cast<int>(points.size()), k) << "each pack of a turn has its own point";
      if (i == 0) firstCounts.insert(k);
    }
  }
  EXPECT_EQ(firstCounts, (std::set<int>{2, 3, 4}));
}

TEST_F(StageGeneratorTest, AFirstTurnOfThreePacksIsFoughtThreeTimes) {
  StageRandomConfig cfg = Config();
  auto groups = Groups();
  // Find a clock millisecond whose first turn draws k = 3 (about one start in three).
  for (int ms = 0; ms < 1000; ++ms) {
    // With the memory cleared, whether a millisecond fits does not depend on those tried before
    // it.
    ClearMemory();
    AtMillisecond(ms);
    StageData s = cfg.GetStageData(43, groups, Points(9));
    // The size test comes first because turns[3] is read after it. Equal entries 0 and 2 rule out
    // a first turn of two packs, and a different entry 3 rules out one of four.
    if (s.turns.size() < 4 || s.turns[0] != s.turns[2] || s.turns[2] == s.turns[3] || s.turns[0]->monsters.size() != 3)
      continue;
    EXPECT_EQ(s.turns[0], s.turns[1]);
    EXPECT_EQ(s.ToJson()["turns"][0], s.ToJson()["turns"][2]);
    return;
  }
  FAIL() << "no millisecond gave a first turn of three packs";
}

TEST_F(StageGeneratorTest, PacksOfOneTurnGetDifferentPointsWhilePointsLast) {
  StageRandomConfig cfg = Config();
  for (auto& tpl : cfg.stages) tpl.turns = {Item(2, 1, 0, 0)};
  auto groups = Groups();
  for (int ms = 0; ms < 1000; ms += 3) {
    AtMillisecond(ms);
    StageData s = cfg.GetStageData(25, groups, Points(9));
    ASSERT_EQ(s.turns[0]->monsters.size(), 3u);
    std::set<int> points;
    for (auto& m : s.turns[0]->monsters) {
      points.insert(m.posSpawn);
      EXPECT_GE(m.posSpawn, 1);
      EXPECT_LE(m.posSpawn, 9);
    }
    EXPECT_EQ(points.size(), 3u) << "ms " << ms;
  }
  // Two points for three packs: the third pack takes any point 1..9.
  AtMillisecond(5);
  // The two A packs come first and use up 4 and 6; the B pack finds the list empty and still gets
  // a point instead of an error.
  StageData s = cfg.GetStageData(25, groups, {4, 6});
  ASSERT_EQ(s.turns[0]->monsters.size(), 3u);
  std::set<int> firstTwo{s.turns[0]->monsters[0].posSpawn, s.turns[0]->monsters[1].posSpawn};
  EXPECT_EQ(firstTwo, (std::set<int>{4, 6}));
  EXPECT_GE(s.turns[0]->monsters[2].posSpawn, 1);
  EXPECT_LE(s.turns[0]->monsters[2].posSpawn, 9);
}

TEST_F(StageGeneratorTest, AvoidanceListGathersThreeCallsThenRestarts) {
  StageRandomConfig cfg;
  std::vector<StageGroupItem> three = {Pack({10}), Pack({11}), Pack({12})};
  // This reference stays valid over all trials: ClearMemory empties the vector but leaves the map
  // entry in place.
  auto& recent = StageRandomConfig::lastRandom["A"];
  for (int trial = 0; trial < 50; ++trial) {
    ClearMemory();
    cfg.mini = trial * 37;
    std::vector<int> drawn;
    for (int call = 1; call <= 4; ++call) {
      StageTurn turn;
      std::vector<int> positions = Points(9);
      cfg.SetStageTurn("A", 1, three, turn, positions);
      ASSERT_EQ(turn.monsters.size(), 1u);
      drawn.push_back(ToInt(turn.monsters[0].id) - 10);
      EXPECT_EQ(positions.size(), 8u) << "the pack's point is taken from the list";
      // With draws 2, 0, 1 the list grows to {2}, {2, 0} and {2, 0, 1} while the count goes 1, 2,
      // 3. A fourth draw of 0 then leaves the list at {0} and the count at 1.
      if (call <= 3) {
        EXPECT_EQ(recent, drawn) << "calls 1..3 add their packs";
        EXPECT_EQ(StageRandomConfig::countReset["A"], call);
      } else {
        EXPECT_EQ(recent, std::vector<int>{drawn[3]}) << "the fourth call replaces the list";
        EXPECT_EQ(StageRandomConfig::countReset["A"], 1);
      }
    }
    std::set<int> firstThree(drawn.begin(), drawn.begin() + 3);
    EXPECT_EQ(firstThree.size(), 3u) << "calls 2 and 3 avoid the packs drawn before";
  }
  // Other groups are untouched, and a count of zero leaves the memory alone.
  EXPECT_TRUE(StageRandomConfig::lastRandom["B"].empty());
  StageTurn turn;
  std::vector<int> positions = Points(9);
  // The count stands at 1 after the last trial's fourth call. Asking for zero packs must not move
  // it, or the list would restart too early.
  int before = StageRandomConfig::countReset["A"];
  cfg.SetStageTurn("A", 0, three, turn, positions);
  EXPECT_EQ(StageRandomConfig::countReset["A"], before);
  EXPECT_TRUE(turn.monsters.empty());
}

TEST_F(StageGeneratorTest, WhenEveryPackIsRecentAnyPackMayComeAgain) {
  StageRandomConfig cfg;
  std::vector<StageGroupItem> three = {Pack({10}), Pack({11}), Pack({12})};
  std::set<int> seen;
  for (int trial = 0; trial < 60; ++trial) {
    // All three indices are in the list, so avoiding them would leave nothing to draw. The count
    // of 1 is below 3, so this call still works with the list and does not start a new one.
    StageRandomConfig::lastRandom["A"] = {0, 1, 2};
    StageRandomConfig::countReset["A"] = 1;
    cfg.mini = trial * 11;
    StageTurn turn;
    std::vector<int> positions = Points(9);
    cfg.SetStageTurn("A", 1, three, turn, positions);
    seen.insert(ToInt(turn.monsters[0].id) - 10);
  }
  // Sixty trials with different mini values must bring up every pack, so the fallback is not tied
  // to a fixed one.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(StageGeneratorTest, SameMillisecondAndMemoryGiveTheSameStage) {
  StageRandomConfig cfg = Config();
  auto groups = Groups();
  for (int stage : {27, 48}) {
    ClearMemory();
    AtMillisecond(517);
    auto memory = StageRandomConfig::lastRandom;
    auto counts = StageRandomConfig::countReset;
    auto first = cfg.GetStageData(stage, groups, Points(9)).ToJson();
    // Same memory and millisecond: same draws, even after other draws in between.
    engine::Random::InitState(4242);
    engine::Random::Range(0, 100);
    // The first stage changed both maps, so they are put back; otherwise its packs would be
    // avoided now.
    StageRandomConfig::lastRandom = memory;
    StageRandomConfig::countReset = counts;
    auto second = cfg.GetStageData(stage, groups, Points(9)).ToJson();
    EXPECT_EQ(first, second) << stage;
    // The memory left by the first stage steers the next one away from its packs.
    auto third = cfg.GetStageData(stage, groups, Points(9)).ToJson();
    EXPECT_NE(first, third) << stage;
  }
}

TEST_F(StageGeneratorTest, AHeadlessRunTakesTheMillisecondOfItsOwnClock) {
  StageRandomConfig cfg = Config();
  auto groups = Groups();
  AtMillisecond(345);
  auto wanted = cfg.GetStageData(26, groups, Points(9)).ToJson();
  ClearMemory();
  StageRandomConfig::millisecondClock = nullptr;
  engine::Application::headless = true;
  // 12345 whole milliseconds leave 345 once the thousands are dropped, the value given to the
  // clock above.
  engine::Time::realtimeSinceStartup = 12.3455;  // 12345.5 ms
  auto headless = cfg.GetStageData(26, groups, Points(9)).ToJson();
  engine::Application::headless = false;
  engine::Time::realtimeSinceStartup = 0.0;
  EXPECT_EQ(headless, wanted);
}

TEST_F(StageGeneratorTest, BadTemplatesAndGroupsAreClearErrors) {
  StageRandomConfig cfg = Config();
  auto groups = Groups();
  groups.groupC.clear();
  // Entry 0 asks for no C pack; entry 1 asks for one.
  EXPECT_NO_THROW(cfg.GetStageData(21, groups, Points(9)));
  try {
    cfg.GetStageData(22, groups, Points(9));
    FAIL() << "an empty group that a turn draws from must fail";
  } catch (const StageDataError& e) {
    EXPECT_NE(std::string(e.what()).find("groupC"), std::string::npos) << e.what();
  }
  // Digit 7 needs entry 6, and only entries 0 to 4 are left. Fresh groups are passed below, so the
  // emptied C group cannot be the cause of the error.
  cfg.stages.resize(5);
  EXPECT_THROW(cfg.GetStageData(27, Groups(), Points(9)), StageDataError);
}

TEST(StageAssetFormat, ReadsAndWritesTheStageForm) {
  auto json = engine::Json::parse(R"({"turns":[{"monsters":[{"id":4,"posSpawn":3},{"id":100,"posSpawn":5}]},{"monsters":[]}]})");
  StageData s = StageData::FromJson(json, "test");
  ASSERT_EQ(s.turns.size(), 2u);
  EXPECT_EQ(ToInt(s.turns[0]->monsters[1].id), 100);
  EXPECT_EQ(s.ToJson(), json);
  // The four inputs are turns that are no array, an id that is text, a point 0 where numbering
  // starts at 1, and a top level that is no object.
  for (const char* bad : {R"({"turns":3})", R"({"turns":[{"monsters":[{"id":"bat","posSpawn":1}]}]})",
                          R"({"turns":[{"monsters":[{"id":1,"posSpawn":0}]}]})", R"([1,2])"}) {
    EXPECT_THROW(StageData::FromJson(engine::Json::parse(bad), "test"), StageDataError) << bad;
  }
  EXPECT_THROW(StageRandomConfig::FromJson(engine::Json::parse(R"({"stages":[{"turns":[{"groupA":-1}]}]})"), "t"),
               StageDataError);
  EXPECT_THROW(StageEnemyGroup::FromJson(engine::Json::parse(R"({"groupA":[{"monsters":[1.5]}]})"), "t"),
               StageDataError);
}

TEST(StageGeneratorData, GroupsAndTemplatesReadWithDefaultsForWhatIsLeftOut) {
  auto groups = StageEnemyGroup::FromJson(
      engine::Json::parse(R"({"groupA":[{"monsters":[1,1]},{"monsters":[2]}],"groupD":[],"boss":[100,103]})"), "g");
  ASSERT_EQ(groups.groupA.size(), 2u);
  EXPECT_EQ(groups.groupA[0].monsters, (std::vector<EnemyID>{Id(1), Id(1)}));
  EXPECT_TRUE(groups.groupB.empty()) << "an unused group may be left out";
  EXPECT_EQ(groups.boss, (std::vector<EnemyID>{Id(100), Id(103)}));
  // An empty object is a valid turn with all four counts zero, and an empty turns array is read
  // too; a missing turns member is refused in the test below.
  auto cfg = StageRandomConfig::FromJson(
      engine::Json::parse(R"({"stages":[{"turns":[{"groupA":2,"groupC":1},{}]},{"turns":[]}],"mini":7})"), "c");
  ASSERT_EQ(cfg.stages.size(), 2u);
  ASSERT_EQ(cfg.stages[0].turns.size(), 2u);
  const StageRandomItem& t = cfg.stages[0].turns[0];
  EXPECT_EQ(std::vector<int>({t.groupA, t.groupB, t.groupC, t.groupD}), std::vector<int>({2, 0, 1, 0}));
  EXPECT_EQ(cfg.mini, 7);
}

// Bad generator data stops the game at start with the asset and the member in the message.
TEST(StageGeneratorData, BadGroupsAndTemplatesAreRefusedNamingTheAssetAndMember) {
  // The error is compared as a whole, so a changed wording or path breaks a case. Paths start with
  // the name passed to FromJson, G or C, and indices count from 0: the second entry of groupB is
  // G.groupB[1].
  struct Case {
    bool groups;  // StageEnemyGroup, else StageRandomConfig
    const char* json;
    const char* error;
  } cases[] = {
      {true, R"([1,2])", "G: must be a JSON object, not array"},
      {true, R"({"groupA":3})", "G.groupA: must be an array, not 3"},
      {true, R"({"groupB":[{"monsters":[1]},{"monster":[2]}]})", "G.groupB[1].monsters: is missing"},
      {true, R"({"groupC":[{"monsters":[1,"bat"]}]})", "G.groupC[0].monsters[1]: must be a number, not \"bat\""},
      {true, R"({"groupD":[{"monsters":[1.5]}]})", "G.groupD[0].monsters[0]: must be a whole number, not 1.5"},
      {true, R"({"groupA":[7]})", "G.groupA[0]: must be a JSON object, not number"},
      {true, R"({"boss":100})", "G.boss: must be an array, not 100"},
      {true, R"({"boss":[100,null]})", "G.boss[1]: must be a number, not null"},
      {false, R"({})", "C.stages: is missing"},
      {false, R"({"stages":{}})", "C.stages: must be an array, not {}"},
      {false, R"({"stages":[{"turns":[]},{}]})", "C.stages[1].turns: is missing"},
      {false, R"({"stages":[{"turns":[{"groupA":-1}]}]})",
       "C.stages[0].turns[0].groupA: must be a whole number from 0 to 2147483647, not -1"},
      {false, R"({"stages":[{"turns":[{},{"groupC":"2"}]}]})", "C.stages[0].turns[1].groupC: must be a number, not \"2\""},
      {false, R"({"stages":[],"mini":"now"})", "C.mini: must be a number, not \"now\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto json = engine::Json::parse(c.json);
    try {
      if (c.groups) (void)StageEnemyGroup::FromJson(json, "G");
      else (void)StageRandomConfig::FromJson(json, "C");
      ADD_FAILURE() << "read without an error";
    } catch (const StageDataError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

}  // namespace

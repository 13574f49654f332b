#include <array>
#include <cstdlib>
#include <ostream>
#include <string>

#include "E2eWorld.h"
#include "game/core/StaticGameData.h"
#include "tools/balance-report/BalanceModel.h"

// Each boss against a hero at the upgrade levels the economy is designed to give a steady
// player by its stage (the balance model's line), over ten seeds: the peak of its ten
// stages, yet a fair fight that the bot (dodging with a person's reaction time) wins in at
// least six tries of ten, the share a boss is tuned to on its first try, and loses at least
// one: a boss every player beats first try is no peak.
namespace {
struct BossCase {
  int stage;
  const char* boss;
  int seeds;     // tries, one per seed
  int minWins;   // of those
  int maxWins;
};
void PrintTo(const BossCase& c, std::ostream* os) { *os << c.boss << " (stage " << c.stage << ")"; }

// The design line's levels when the stage starts.
std::array<int, 4> DesignLevels(int stage) {
  StaticGameData sd;
  sd.LoadDataStatic();
  BalanceOptions o;
  o.stages = stage;
  for (const BalanceFight& f : PlayCurve(sd, o))
    if (f.stage == stage) return {f.levels[0], f.levels[1], f.levels[2], f.levels[3]};
  return {1, 1, 1, 1};
}
}  // namespace

struct BossFight : E2eWorld, ::testing::WithParamInterface<BossCase> {};

TEST_P(BossFight, WonInAFairShareOfSeedsAtTheDesignLevels) {
  const BossCase c = GetParam();
  const int seeds = std::getenv("TS_BOSS_SEEDS") ? std::atoi(std::getenv("TS_BOSS_SEEDS")) : c.seeds;
  int wins = 0;
  double winTime = 0.0;
  for (int seed = 1; seed <= seeds; ++seed) {
    BootGame(seed);
    const auto lv = DesignLevels(c.stage);
    UserData& u = GameData::userData;
    u.levelAtkDamage = lv[0];
    u.levelAtkSpeed = lv[1];
    u.levelCrit = lv[2];
    u.levelHp = lv[3];
    u.levelCampaginComplete = c.stage - 1;
    AutoplayOptions o;
    o.stageFrom = o.stageTo = c.stage;
    o.maxAttemptsPerStage = 1;
    o.policy.buyUpgrades = false;
    o.policy.reactionSeed = static_cast<unsigned>(seed);  // as the command line's --seed does
    const AutoplayReport r = PlayStages(o);
    ASSERT_EQ(r.stages.size(), 1u) << "seed " << seed;
    const StageReport& s = r.stages[0];
    EXPECT_NE(s.result, "unfinished") << "seed " << seed;
    EXPECT_EQ(s.bossSkills.size(), 3u) << "seed " << seed << ": every skill of the rotation is used";
    if (s.result == "win") {
      ++wins;
      winTime += s.gameTime;
    }
    std::printf("%s (stage %d), seed %d, levels %d/%d/%d/%d: %s in %.1f s, deaths %d\n", c.boss, c.stage, seed, lv[0],
                lv[1], lv[2], lv[3], s.result.c_str(), s.gameTime, s.deaths);
    Shutdown();
    std::filesystem::remove_all(saveDir);  // the next seed starts from a fresh save
  }
  std::printf("%s: won %d of %d, mean won fight %.1f s\n", c.boss, wins, seeds, wins ? winTime / wins : 0.0);
  if (seeds == c.seeds) {
    EXPECT_GE(wins, c.minWins) << c.boss;
    EXPECT_LE(wins, c.maxWins) << c.boss;
  }
}

// A stage fought again after a loss is played with the retry's reaction time. The first try
// sees nothing in time (5 s), so only a retry that uses the quick range dodges the knight.
TEST_F(E2eWorld, ARetryOfALostStageIsPlayedWithTheRetryReaction) {
  BootGame(3);
  UserData& u = GameData::userData;
  u.levelCampaginComplete = 9;
  AutoplayOptions o;
  o.stageFrom = o.stageTo = 10;
  o.maxAttemptsPerStage = 2;
  o.policy.buyUpgrades = false;
  o.policy.claimRewards = false;
  o.policy.reactionMin = o.policy.reactionMax = 5.f;
  o.policy.retryReactionMin = o.policy.retryReactionMax = 0.f;
  const AutoplayReport r = PlayStages(o);
  ASSERT_EQ(r.stages.size(), 2u) << r.stopReason;
  EXPECT_EQ(r.stages[0].result, "loss");
  // Lost after the revive: two whole bars, in more than two blows (a knight's blow is a
  // fraction of the bar).
  EXPECT_GE(r.stages[0].barsLost, 2.0 - 1e-3);
  EXPECT_LE(r.stages[0].barsLost, 3.0);
  EXPECT_GT(r.stages[0].blows, 2);
  std::printf("dodges: first try %d, retry %d\n", r.stages[0].dodges, r.stages[1].dodges);
  EXPECT_GE(r.stages[1].dodges, r.stages[0].dodges + 5);
}

INSTANTIATE_TEST_SUITE_P(EveryBoss, BossFight,
                         ::testing::Values(BossCase{10, "metal knight", 10, 6, 9}, BossCase{20, "hungry demons", 10, 6, 9},
                                           BossCase{30, "poison worm", 10, 6, 9}, BossCase{40, "lightning lizard", 10, 6, 9},
                                           BossCase{50, "metal knight again", 10, 6, 9}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

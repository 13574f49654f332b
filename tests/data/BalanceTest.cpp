// The shipped numbers against the curve they were tuned for (data/README.md): for a steady
// player (tools/balance-report's model: plain stage rewards, a gift every three stages,
// everything spent on the cheapest upgrade) every regular monster must be a fight of a few
// seconds that takes several of its blows to lose, and every boss a long one on the stage
// that fields it, from stage 1 to 60.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "game/core/StaticGameData.h"
#include "tools/balance-report/BalanceModel.h"

TEST(ShippedBalance, EveryStageIsAFightTheUpgradesCanWin) {
  engine::Resources::SetRoots({TS_SOURCE_DIR "/data"});
  StaticGameData sd;
  sd.LoadDataStatic();
  ASSERT_GE(sd.dataHeroes.size(), 2u);
  const auto fights = PlayCurve(sd);
  ASSERT_FALSE(fights.empty());
  for (const BalanceFight& f : fights) {
    std::ostringstream where;
    where << "stage " << f.stage << ", " << ToString(f.weapon) << ", " << ToString(f.enemy) << ", turn " << f.turn
          << ": seconds to kill " << f.secondsToKill << ", blows to fall " << f.hitsToDie << ", levels "
          << f.levels[0] << "/" << f.levels[1] << "/" << f.levels[2] << "/" << f.levels[3];
    const std::string at = where.str();
    // The first stages field only the two teaching species.
    const bool teacher = f.enemy == EnemyID::TURTLE || f.enemy == EnemyID::SKELETON;
    if (IsBoss(f.enemy)) {
      // A boss is measured where it is fought, not on every stage of the curve.
      if (f.stage % 10 != 0 || StageMonsters(f.stage) != std::vector<EnemyID>{f.enemy}) continue;
      EXPECT_GE(f.secondsToKill, 12.f) << at;
      EXPECT_LE(f.secondsToKill, 90.f) << at;
      EXPECT_GE(f.hitsToDie, 3.f) << at;
    } else {
      EXPECT_GE(f.secondsToKill, f.stage == 1 && teacher ? 1.5f : 0.8f) << at;
      EXPECT_LE(f.secondsToKill, 12.f) << at;
      EXPECT_GE(f.hitsToDie, f.stage <= 3 && teacher ? 10.f : 4.f) << at;
    }
    if (HasFailure()) return;
  }
  // The first win buys a level.
  const BalanceFight* stage2 = nullptr;
  for (const auto& f : fights)
    if (f.stage == 2) {
      stage2 = &f;
      break;
    }
  ASSERT_NE(stage2, nullptr);
  EXPECT_GT(stage2->levels[0] + stage2->levels[1] + stage2->levels[2] + stage2->levels[3], 4);
}

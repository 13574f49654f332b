// The shipped numbers against the curve they were tuned for (data/README.md): for a steady
// player (tools/balance-report's model: plain stage rewards, a gift every three stages,
// everything spent on the cheapest upgrade) every monster is measured where a stage fields it
// (its species at the turn of its wave) from stage 1 to 60.
//
// What a fair stage is: a new player loses one now and then, never often. Losing takes two
// falls (the revive offer brings the hero back once), and a person at the design levels takes
// a few blows a battle (the bot, at a person's reaction time, about three on the early stages
// and ten on the late ones, smaller there). So the hardest blow a stage deals must leave room
// for two mistakes before the third fells the hero (at least 3 blows to fall, 6 to lose; 10 on
// the teaching stages 1-3), and it must take at least a sixth of the bar from stage 4 on (at
// most 6 blows to fall): a stage whose worst blow takes less cannot be lost by a player who
// keeps dodging now and then, as stages 5-20 once were (7-8 blows, won first try by every
// bot). A regular monster is a fight of a few seconds, a boss a long one on its own stage.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "game/core/StaticGameData.h"
#include "tools/balance-report/BalanceModel.h"

TEST(ShippedBalance, EveryStageIsAFightTheUpgradesCanWinAndLose) {
  engine::Resources::SetRoots({TS_SOURCE_DIR "/data"});
  StaticGameData sd;
  sd.LoadDataStatic();
  ASSERT_GE(sd.dataHeroes.size(), 2u);
  const auto curve = PlayCurve(sd);
  ASSERT_FALSE(curve.empty());
  const auto fights = FoughtWhereFielded(curve);
  std::map<int, float> fewestBlows;  // stage -> blows of its hardest monster that fell the hero
  for (const BalanceFight& f : fights) {
    std::ostringstream where;
    where << "stage " << f.stage << ", " << ToString(f.weapon) << ", " << ToString(f.enemy) << ", turn " << f.turn
          << ": seconds to kill " << f.secondsToKill << ", blows to fall " << f.hitsToDie << ", levels "
          << f.levels[0] << "/" << f.levels[1] << "/" << f.levels[2] << "/" << f.levels[3];
    const std::string at = where.str();
    // The first stages field only the two teaching species.
    const bool teacher = f.enemy == EnemyID::TURTLE || f.enemy == EnemyID::SKELETON;
    if (IsBoss(f.enemy)) {
      EXPECT_EQ(f.stage % 10, 0) << at;
      EXPECT_GE(f.secondsToKill, 12.f) << at;
      EXPECT_LE(f.secondsToKill, 90.f) << at;
    } else {
      EXPECT_GE(f.secondsToKill, f.stage == 1 && teacher ? 1.5f : 0.8f) << at;
      EXPECT_LE(f.secondsToKill, 12.f) << at;
    }
    EXPECT_GE(f.hitsToDie, f.stage <= 3 && teacher ? 10.f : 3.f) << at;
    auto [it, fresh] = fewestBlows.try_emplace(f.stage, f.hitsToDie);
    if (!fresh) it->second = std::min(it->second, f.hitsToDie);
    if (HasFailure()) return;
  }
  for (int stage = 1; stage <= 60; ++stage) {
    ASSERT_TRUE(fewestBlows.count(stage)) << "stage " << stage << " fields nothing the model measures";
    if (stage >= 4) EXPECT_LE(fewestBlows[stage], 6.f) << "stage " << stage << " has no blow that threatens the hero";
  }
  // The first win buys a level.
  const BalanceFight* stage2 = nullptr;
  for (const auto& f : curve)
    if (f.stage == 2) {
      stage2 = &f;
      break;
    }
  ASSERT_NE(stage2, nullptr);
  EXPECT_GT(stage2->levels[0] + stage2->levels[1] + stage2->levels[2] + stage2->levels[3], 4);
}

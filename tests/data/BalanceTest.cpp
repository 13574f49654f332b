// The shipped numbers against the curve they were tuned for (data/README.md): a player who
// takes the plain stage reward (no video), one gift per three stages and spends everything
// on the cheapest upgrade must find every regular monster a fight of a few seconds that
// takes several of its blows to lose, and every boss a long one, from stage 1 to 60.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/io/Resources.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/hero/HeroDataInGame.h"
#include "game/monsters/MonsterDataInGame.h"

namespace {

struct Player {
  int levels[4] = {1, 1, 1, 1};  // attack, attack speed, crit bonus, hit points
  double gold = 0;
};

double Price(const StaticGameData& sd, int track, int level) {
  switch (track) {
    case 0: return sd.GetGoldATKToNextLevel(level);
    case 1: return sd.GetGoldATKSpeedToNextLevel(level);
    case 2: return sd.GetGoldCritXToNextLevel(level);
    default: return sd.GetGoldHpToNextLevel(level);
  }
}

void Spend(const StaticGameData& sd, Player& p) {
  for (;;) {
    int best = 0;
    for (int t = 1; t < 4; ++t)
      if (Price(sd, t, p.levels[t]) < Price(sd, best, p.levels[best])) best = t;
    const double price = Price(sd, best, p.levels[best]);
    if (!(price < p.gold)) return;  // the game's strict comparison
    p.gold -= price;
    ++p.levels[best];
  }
}

// Mean damage of one swing, crits included.
float MeanHit(const HeroDataInGame& h) {
  const float crit = std::clamp(h.critRate, 0.f, 100.f) / 100.f;
  return h.GetDamage() * (1.f - crit) + h.GetCritDamage() * crit;
}

}  // namespace

TEST(ShippedBalance, EveryStageIsAFightTheUpgradesCanWin) {
  engine::Resources::SetRoots({TS_SOURCE_DIR "/data"});
  StaticGameData sd;
  sd.LoadDataStatic();
  ASSERT_GE(sd.dataHeroes.size(), 2u);
  const int killsPerStage = 10;
  Player p;
  for (int stage = 1; stage <= 60; ++stage) {
    const int completed = stage - 1;
    GameData::userData.levelCampaginComplete = completed;  // monster damage reads it
    for (const WeaponData& w : sd.dataWeapon) {
      HeroDataInGame hero;
      hero.InitData(sd.dataHeroes[0], w, p.levels[0], p.levels[1], p.levels[2], p.levels[3], 1.f);
      const float hit = MeanHit(hero);
      for (const EnemyData& e : sd.dataEnemies) {
        const bool boss = IsBoss(e.id);
        for (int turn = 0; turn < (boss ? 1 : 4); ++turn) {
          MonsterDataInGame m(e, stage, turn, 1.f);
          const float hitsToKill = m.hp / hit;
          const float secondsToKill = hitsToKill * hero.atkDelay;
          const float hitsToDie = hero.hpMax / m.atk;
          std::ostringstream where;
          where << "stage " << stage << ", " << w.nameWeapon << ", " << ToString(e.id) << ", turn " << turn
                << ": seconds to kill " << secondsToKill << ", hits to die " << hitsToDie << ", levels " << p.levels[0]
                << "/" << p.levels[1] << "/" << p.levels[2] << "/" << p.levels[3];
          const std::string at = where.str();
          // The first stages field only the two teaching species.
          const bool teacher = e.id == EnemyID::TURTLE || e.id == EnemyID::SKELETON;
          if (boss) {
            EXPECT_GE(secondsToKill, 12.f) << at;
            EXPECT_LE(secondsToKill, 90.f) << at;
            EXPECT_GE(hitsToDie, 3.f) << at;
          } else {
            EXPECT_GE(secondsToKill, stage == 1 && teacher ? 1.5f : 0.8f) << at;
            EXPECT_LE(secondsToKill, 12.f) << at;
            EXPECT_GE(hitsToDie, stage <= 3 && teacher ? 10.f : 4.f) << at;
          }
          if (HasFailure()) return;
        }
      }
    }
    // The win pays the stage reward and the kills of the stage.
    GameData::userData.levelCampaginComplete = stage;
    p.gold += static_cast<int>(sd.GetQuantityRewardLevelCampagin(stage));
    p.gold += killsPerStage * static_cast<int>(static_cast<int>(sd.GetQuantityRewardLevelCampagin(completed)) * 0.02);
    if (stage % 3 == 0) p.gold += sd.GetQuantityRewardBonusGift(stage + 1);
    const int before = p.levels[0] + p.levels[1] + p.levels[2] + p.levels[3];
    Spend(sd, p);
    if (stage == 1) EXPECT_GT(p.levels[0] + p.levels[1] + p.levels[2] + p.levels[3], before) << "the first win buys a level";
  }
  GameData::userData = UserData();
}

#include "tools/balance-report/BalanceModel.h"

#include <algorithm>

#include "game/battle/StageData.h"
#include "game/battle/StageEnemyGroup.h"
#include "game/battle/StageRandomConfig.h"
#include "game/core/GameData.h"
#include "game/hero/HeroDataInGame.h"
#include "game/monsters/MonsterDataInGame.h"

namespace {

double Price(const StaticGameData& sd, int track, int level) {
  switch (track) {
    case 0: return sd.GetGoldATKToNextLevel(level);
    case 1: return sd.GetGoldATKSpeedToNextLevel(level);
    case 2: return sd.GetGoldCritXToNextLevel(level);
    default: return sd.GetGoldHpToNextLevel(level);
  }
}

bool AtMax(const StaticGameData& sd, int track, int level) {
  switch (track) {
    case 0: return sd.IsMaxLevelAtk(level);
    case 1: return sd.IsMaxLevelAtkSpeed(level);
    case 2: return sd.IsMaxLevelCritX(level);
    default: return sd.IsMaxLevelHp(level);
  }
}

void Spend(const StaticGameData& sd, int levels[4], double& gold) {
  for (;;) {
    int best = -1;
    for (int t = 0; t < 4; ++t)
      if (!AtMax(sd, t, levels[t]) && (best < 0 || Price(sd, t, levels[t]) < Price(sd, best, levels[best]))) best = t;
    if (best < 0) return;
    const double price = Price(sd, best, levels[best]);
    if (!(price < gold)) return;
    gold -= price;
    ++levels[best];
  }
}

float MeanHit(const HeroDataInGame& h) {
  const float crit = std::clamp(h.critRate, 0.f, 100.f) / 100.f;
  return h.GetDamage() * (1.f - crit) + h.GetCritDamage() * crit;
}

}  // namespace

std::vector<EnemyID> StageMonsters(int stage, int millisecond) {
  StageData data;
  if (stage <= 20) {
    data = *StageData::LoadAsset(stage);
  } else {
    auto saved = StageRandomConfig::millisecondClock;
    StageRandomConfig::millisecondClock = [millisecond] { return millisecond; };
    StageRandomConfig config = StageRandomConfig::Load();
    data = config.GetStageData(stage, StageEnemyGroup::Load(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    StageRandomConfig::millisecondClock = saved;
  }
  std::vector<EnemyID> out;
  for (const auto& turn : data.turns)
    for (const StageMonster& m : turn->monsters) out.push_back(m.id);
  return out;
}

std::vector<BalanceFight> PlayCurve(const StaticGameData& sd, const BalanceOptions& o) {
  const int savedCompleted = GameData::userData.levelCampaginComplete;
  std::vector<BalanceFight> out;
  int levels[4] = {1, 1, 1, 1};
  double gold = 0;
  for (int stage = 1; stage <= o.stages; ++stage) {
    const int completed = stage - 1;
    GameData::userData.levelCampaginComplete = completed;
    for (const WeaponData& w : sd.dataWeapon) {
      HeroDataInGame hero;
      hero.InitData(sd.HeroStats(), w, levels[0], levels[1], levels[2], levels[3], 1.f);
      const float hit = MeanHit(hero);
      for (const EnemyData& e : sd.dataEnemies) {
        for (int turn = 0; turn < (IsBoss(e.id) ? 1 : 4); ++turn) {
          MonsterDataInGame m(e, stage, turn, 1.f);
          BalanceFight f;
          f.stage = stage;
          f.weapon = w.id;
          f.enemy = e.id;
          f.turn = turn;
          f.secondsToKill = m.hp / hit * hero.atkDelay;
          f.hitsToDie = hero.hpMax / m.atk;
          std::copy(levels, levels + 4, f.levels);
          f.goldBefore = gold;
          out.push_back(f);
        }
      }
    }
    // The win: stage reward (the end screen credits whole gold) and the kills of the stage,
    // each paying 2 % of the reward of the stages completed before it.
    gold += static_cast<int>(sd.GetQuantityRewardLevelCampagin(stage)) * o.videoMultiplier;
    gold += o.killsPerStage * static_cast<int>(static_cast<int>(sd.GetQuantityRewardLevelCampagin(completed)) * 0.02);
    if (o.giftEveryStages > 0 && stage % o.giftEveryStages == 0) gold += sd.GetQuantityRewardBonusGift(stage + 1);
    Spend(sd, levels, gold);
  }
  GameData::userData.levelCampaginComplete = savedCompleted;
  return out;
}

/*
 * Simulates a player's progress through the stages and works out which of the simulated fights
 * really occur. PlayCurve measures each stage at the current levels, then adds the stage's income
 * and lets Spend raise the levels for the next one. StageWaves provides the actual line-up of a
 * stage, and FoughtWhereFielded uses it to filter the curve's output. Both touch static game state
 * and put it back before returning, so neither should run beside other code that uses that state.
 */
#include "tools/balance-report/BalanceModel.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "game/battle/StageData.h"
#include "game/battle/StageEnemyGroup.h"
#include "game/battle/StageRandomConfig.h"
#include "game/core/GameData.h"
#include "game/hero/HeroDataInGame.h"
#include "game/monsters/MonsterDataInGame.h"

namespace {

// The track number is the index into the levels array, so this switch, AtMax and the argument
// order of InitData in PlayCurve have to agree.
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

// Buys one level at a time and compares prices afresh after each purchase, as the track just
// raised has a new price. On equal prices the lower track wins. Once the cheapest is out of reach
// the others are too, so it stops.
void Spend(const StaticGameData& sd, int levels[4], double& gold) {
  for (;;) {
    int best = -1;
    for (int t = 0; t < 4; ++t)
      if (!AtMax(sd, t, levels[t]) && (best < 0 || Price(sd, t, levels[t]) < Price(sd, best, levels[best]))) best = t;
    if (best < 0) return;
    const double price = Price(sd, best, levels[best]);
    // The price must be strictly below the gold: 40 gold does not buy an upgrade that costs 40.
    if (!(price < gold)) return;
    gold -= price;
    ++levels[best];
  }
}

// The average blow, weighted by critical chance. With a rate of 25, damage 100 and critical damage
// 200 it is 75 + 50 = 125. The clamp keeps the weights between 0 and 1.
float MeanHit(const HeroDataInGame& h) {
  const float crit = std::clamp(h.critRate, 0.f, 100.f) / 100.f;
  return h.GetDamage() * (1.f - crit) + h.GetCritDamage() * crit;
}

}  // namespace

std::vector<std::vector<EnemyID>> StageWaves(int stage, int millisecond) {
  StageData data;
  if (stage <= 20) {
    data = *StageData::LoadAsset(stage);
  } else {
    // The generator remembers the packs it drew lately; the model asks from a fresh memory
    // so that a stage's layout depends on the clock alone, and leaves the game's as it was.
    auto saved = StageRandomConfig::millisecondClock;
    auto savedLast = StageRandomConfig::lastRandom;
    auto savedCount = StageRandomConfig::countReset;
    for (const char* g : {"A", "B", "C", "D"}) {
      StageRandomConfig::lastRandom[g].clear();
      StageRandomConfig::countReset[g] = 0;
    }
    StageRandomConfig::millisecondClock = [millisecond] { return millisecond; };
    StageRandomConfig config = StageRandomConfig::Load();
    data = config.GetStageData(stage, StageEnemyGroup::Load(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    StageRandomConfig::millisecondClock = saved;
    StageRandomConfig::lastRandom = savedLast;
    StageRandomConfig::countReset = savedCount;
  }
  std::vector<std::vector<EnemyID>> out;
  for (const auto& turn : data.turns) {
    out.emplace_back();
    for (const StageMonster& m : turn->monsters) out.back().push_back(m.id);
  }
  return out;
}

std::vector<EnemyID> StageMonsters(int stage, int millisecond) {
  std::vector<EnemyID> out;
  for (const auto& wave : StageWaves(stage, millisecond)) out.insert(out.end(), wave.begin(), wave.end());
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
        // Bosses are measured on turn 0 alone; FoughtWhereFielded and the JSON writer look them up
        // under that turn.
        for (int turn = 0; turn < (IsBoss(e.id) ? 1 : kModelTurns); ++turn) {
          MonsterDataInGame m(e, stage, turn, 1.f);
          BalanceFight f;
          f.stage = stage;
          f.weapon = w.id;
          f.enemy = e.id;
          f.turn = turn;
          // Hits are left fractional: 250 hit points at 100 a blow and 0.5 s a swing give 1.25 s,
          // not the 1.5 s of three whole blows.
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
    // Truncated twice, per kill: a previous reward of 1049 gives 20.98, so 20 gold a kill and 200
    // for ten kills.
    gold += o.killsPerStage * static_cast<int>(static_cast<int>(sd.GetQuantityRewardLevelCampagin(completed)) * 0.02);
    if (o.giftEveryStages > 0 && stage % o.giftEveryStages == 0) gold += sd.GetQuantityRewardBonusGift(stage + 1);
    Spend(sd, levels, gold);
  }
  GameData::userData.levelCampaginComplete = savedCompleted;
  return out;
}

std::vector<BalanceFight> FoughtWhereFielded(const std::vector<BalanceFight>& fights) {
  std::map<int, std::set<std::pair<EnemyID, int>>> fielded;  // stage -> (species, turn)
  std::vector<BalanceFight> out;
  for (const BalanceFight& f : fights) {
    auto it = fielded.find(f.stage);
    if (it == fielded.end()) {
      std::set<std::pair<EnemyID, int>> set;
      // Boss stages and the hand-made ones do not vary with the clock, so one sample is enough for
      // them.
      const bool generated = f.stage > 20 && f.stage % 10 != 0;
      // Steps of 37 run from 0 to 999, since 27 x 37 = 999, which makes 28 samples.
      for (int ms = 0; ms < (generated ? 1000 : 1); ms += 37) {
        const auto waves = StageWaves(f.stage, ms);
        for (size_t t = 0; t < waves.size(); ++t)
          for (EnemyID id : waves[t]) set.insert({id, IsBoss(id) ? 0 : std::min(static_cast<int>(t), kModelTurns - 1)});
      }
      it = fielded.emplace(f.stage, std::move(set)).first;
    }
    if (it->second.count({f.enemy, f.turn})) out.push_back(f);
  }
  return out;
}

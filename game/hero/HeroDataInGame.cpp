/*
 * Computes the hero's live battle stats from catalogue entries, upgrade levels and collected
 * power-ups. InitData stores the sources and fills the hit points; AddPowerUp adds to the bonus
 * totals and runs LoadStats again. LoadStats derives each stat anew from those sources, so
 * repeated calls do not stack bonuses.
 */
#include "game/hero/HeroDataInGame.h"

#include <stdexcept>

#include "engine/io/Random.h"
#include "game/core/BattleConfig.h"

// Level 1 gives the base value. A cap of 0 or less means no cap: base 10, growth 2, cap 5 and
// level 8 give 10 + 2 * 4 = 18.
float HeroDataInGame::TrackValue(float base, float growth, int cap, int level) {
  int l = (cap > 0 && cap < level) ? cap : level;
  return base + growth * static_cast<float>(l - 1);
}

void HeroDataInGame::InitData(const HeroData& hero, const WeaponData& weapon, int lAtk, int lAtkSpeed, int lCritX,
                              int lHp, float scale) {
  // Only pointers are kept, so both catalogue entries must outlive this object.
  heroData = &hero;
  weaponData = &weapon;
  levelAtk = lAtk;
  levelAtkSpeed = lAtkSpeed;
  levelCritX = lCritX;
  levelHp = lHp;
  dvkc = scale;
  rangeAttack = weapon.rangeAttack;
  LoadStats();
  // LoadStats leaves hp alone, so a later power-up does not refill it.
  hp = hpMax;
}

void HeroDataInGame::LoadStats() {
  if (!heroData || !weaponData) throw std::logic_error("hero stats used before InitData");
  const HeroData& h = *heroData;
  const BaseStats& b = h.baseStats;
  auto m = [&](StatsModifierType t) { return weaponData->GetModifierValue(t); };

  huntRange = b.huntRange * dvkc;
  timeDash = h.timeMoveDash;
  dashRange = dvkc * h.dashRange * (1.f + powerUpDashRange / 100.f);
  timeRoll = h.timeMoveRoll;
  verticalRange = dvkc * h.verticalRange;
  circlePartDefault = h.circlePartDefault;
  radiusCircleRateDefault = h.radiusCircleRateDefault;
  maxStepMoveCircle = h.maxStepMoveCircle;
  minStepMoveCircle = h.minStepMoveCircle;
  // Weapon and power-up percentages add to each other; they do not compound.
  atk = TrackValue(h.baseAtk, h.growthAtk, h.maxLevelNolimitAtk, levelAtk) *
        (1.f + m(StatsModifierType::ATTACK_PERCENT) / 100.f + powerUpAtk / 100.f);
  atkSpeed = TrackValue(h.baseAtkSpeed, h.growthAtkSpeed, h.maxLevelNolimitAtkSpeed, levelAtkSpeed) + powerUpAtkSpeed;
  // Capped before the division below, which also limits how short atkDelay can get.
  if (atkSpeed > BattleConfig::atkSpeedMax) atkSpeed = BattleConfig::atkSpeedMax;
  // Time per swing, shrinking as atkSpeed grows: (0.5 + 0.1) * 100 / 120 = 0.5.
  atkDelay = (b.attackPerSecond + m(StatsModifierType::FIRE_RATE)) * 100.f / atkSpeed;
  atkRange = b.attackRange;
  critRate = b.critRate + m(StatsModifierType::CRIT_RATE) + powerUpCritRate;
  critMulti = TrackValue(h.baseCritX, h.growthCritX, h.maxLevelNolimitCritX, levelCritX) +
              m(StatsModifierType::CRIT_DAMAGE);
  hpMax = TrackValue(h.baseHp, h.growthHp, h.maxLevelNolimitHp, levelHp) * (1.f + powerUpHpMax / 100.f);
}

void HeroDataInGame::AddPowerUp(const PowerUpData& data) {
  // Heals are a share of the level's hit points without power-ups, and are not capped.
  auto levelHpValue = [&] {
    return TrackValue(heroData->baseHp, heroData->growthHp, heroData->maxLevelNolimitHp, levelHp);
  };
  switch (data.id) {
    case PowerUpID::ATK_RATE: powerUpAtk += data.bonus; break;
    case PowerUpID::ATK_SPEED: powerUpAtkSpeed += data.bonus; break;
    case PowerUpID::CRIT_RATE: powerUpCritRate += data.bonus; break;
    case PowerUpID::DASH_RANGER_RATE: powerUpDashRange += data.bonus; break;
    // Raises the maximum and heals by the same share: a level value of 200 and a bonus of 10 add
    // 20 to hp.
    case PowerUpID::HP_MAX:
      powerUpHpMax += data.bonus;
      hp += data.bonus / 100.f * levelHpValue();
      break;
    case PowerUpID::HP: hp += data.bonus / 100.f * levelHpValue(); break;
    default: break;
  }
  LoadStats();
}

bool HeroDataInGame::IsCritDamage() const {
  int r = engine::Random::Range(0, 100);
  // The comparison is strict, so a rate of 0 never gives a critical hit.
  return critRate > static_cast<float>(r);
}

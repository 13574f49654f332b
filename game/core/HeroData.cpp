/*
 * Computes the hero's stats and upgrade prices from a level. Each stat grows in a straight line
 * and each price by a power curve, and both limit the level through the same cap first, so they
 * stop changing together.
 */
#include "game/core/HeroData.h"

#include "engine/math/DetMath.h"

#include <cmath>

// A cap of 0 or less means no limit: level 60 gives 50 under cap 50, but stays 60 under cap 0.
int HeroData::CapLevel(int level, int cap) { return (cap > 0 && cap < level) ? cap : level; }

namespace {
float TrackValue(float base, float growth, int level, int cap) {
  // Levels count from 1, so level 1 yields exactly the base.
  return base + growth * static_cast<float>(HeroData::CapLevel(level, cap) - 1);
}
float TrackCost(int base, int growth, int n, int level, int cap) {
  const float x = static_cast<float>(HeroData::CapLevel(level, cap) - 1);
  // With base 100, growth 10 and n 2, level 3 costs 2^2 x 10 + 100 = 140.
  return engine::detmath::Pow(x, static_cast<float>(n)) * static_cast<float>(growth) + static_cast<float>(base);
}
}  // namespace

float HeroData::GetAtk(int level) const { return TrackValue(baseAtk, growthAtk, level, maxLevelNolimitAtk); }
float HeroData::GetAtkSpeed(int level) const {
  return TrackValue(baseAtkSpeed, growthAtkSpeed, level, maxLevelNolimitAtkSpeed);
}
float HeroData::GetCritX(int level) const { return TrackValue(baseCritX, growthCritX, level, maxLevelNolimitCritX); }
float HeroData::GetHp(int level) const { return TrackValue(baseHp, growthHp, level, maxLevelNolimitHp); }

float HeroData::GetAtkUpgradeCost(int level) const {
  return TrackCost(costBaseAtk, costGrowthAtk, nATK, level, maxLevelNolimitAtk);
}
float HeroData::GetAtkSpeedUpgradeCost(int level) const {
  return TrackCost(costBaseAtkSpeed, costGrowthAtkSpeed, nATKSpeed, level, maxLevelNolimitAtkSpeed);
}
float HeroData::GetCritXUpgradeCost(int level) const {
  return TrackCost(costBaseCritX, costGrowthCritX, nCritX, level, maxLevelNolimitCritX);
}
float HeroData::GetHpUpgradeCost(int level) const {
  return TrackCost(costBaseHp, costGrowthHp, nHp, level, maxLevelNolimitHp);
}

#pragma once
// The hero's designer record: growth of the four upgrade tracks, their cost curves and the
// movement values. Entry 0 of the catalogue supplies the stats and costs, entry 1 the model.
#include <string>

#include "game/core/BaseSkillData.h"

struct HeroData : BaseUnitData {
  int id = 0;
  std::string model;  // prefab path of the hero body

  float baseAtk = 0.f, growthAtk = 0.f;
  int costBaseAtk = 0, costGrowthAtk = 0, nATK = 0;
  int maxLevelNolimitAtk = 0;  // level after which the track stops growing; <= 0: no cap

  float baseAtkSpeed = 0.f, growthAtkSpeed = 0.f;
  int costBaseAtkSpeed = 0, costGrowthAtkSpeed = 0, nATKSpeed = 0;
  int maxLevelNolimitAtkSpeed = 0;

  float baseCritX = 0.f, growthCritX = 0.f;
  int costBaseCritX = 0, costGrowthCritX = 0, nCritX = 0;
  int maxLevelNolimitCritX = 0;

  float baseHp = 0.f, growthHp = 0.f;
  int costBaseHp = 0, costGrowthHp = 0, nHp = 0;
  int maxLevelNolimitHp = 0;

  float circlePartDefault = 7.f;
  float radiusCircleRateDefault = 3.f;
  float timeMoveRoll = 0.4f;  // seconds
  float timeMoveDash = 0.4f;  // seconds
  float maxStepMoveCircle = 20.f;
  float minStepMoveCircle = 4.f;
  float verticalRange = 0.f;  // scaled by the arena unit
  float dashRange = 0.f;

  // Stat of a track at a level: base + growth x (L - 1), L frozen at a positive cap.
  float GetAtk(int level) const;
  float GetAtkSpeed(int level) const;
  float GetCritX(int level) const;
  float GetHp(int level) const;

  // Capped cost curves: (L - 1)^n x growth + base. The upgrade buttons charge the uncapped
  // prices of StaticGameData instead.
  float GetAtkUpgradeCost(int level) const;
  float GetAtkSpeedUpgradeCost(int level) const;
  float GetCritXUpgradeCost(int level) const;
  float GetHpUpgradeCost(int level) const;

  // The level a track's cap leaves: cap when 0 < cap < level, else level.
  static int CapLevel(int level, int cap);
  // A track at or past its positive cap: a further level would add nothing.
  static bool IsAtCap(int level, int cap) { return cap > 0 && level >= cap; }
};

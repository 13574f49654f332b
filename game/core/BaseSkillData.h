#pragma once
// Skill descriptions kept with unit and weapon assets. Authored and loaded, but no rule of
// the game reads them yet.
#include <string>
#include <vector>

#include "game/core/BaseStats.h"
#include "game/core/StatsModifier.h"

struct BaseSkillData {
  std::string skillName;
  std::vector<StatsModifier> buffData;
};

struct WeaponSKill : BaseSkillData {
  int quantityRecoveySkill = 0;
  float skillDuration = 0.f;  // seconds
  float speedUpAtk = 0.f;
  float multiDamage = 0.f;
};

// Base of the hero and enemy records.
struct BaseUnitData {
  BaseStats baseStats;
  std::vector<BaseSkillData> skills;
};

#pragma once
// One of the three weapons: reach and the stat modifiers it grants.
#include <string>
#include <vector>

#include "game/core/BaseSkillData.h"
#include "game/core/GameEnums.h"
#include "game/core/StatsModifier.h"

struct WeaponData {
  WeaponEnum id = WeaponEnum::GLOVES;
  std::string nameWeapon;
  float rangeAttack = 0.f;
  std::vector<StatsModifier> modifiers;
  std::string bgImage;  // picture path
  std::vector<WeaponSKill> listsKill;

  // Value of the first modifier of that type in list order, 0 when there is none.
  float GetModifierValue(StatsModifierType modifierType) const;
};

/*
 * Scans the modifiers up to the first match, so duplicates never add up.
 */
#include "game/core/WeaponData.h"

float WeaponData::GetModifierValue(StatsModifierType modifierType) const {
  for (const StatsModifier& m : modifiers)
    if (m.type == modifierType) return m.value;
  return 0.f;
}

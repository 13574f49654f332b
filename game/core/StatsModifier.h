#pragma once
// A stat bonus carried by a weapon (or a skill): type and amount.
#include <cstdint>

// There is no 0 value.
enum class StatsModifierType : int32_t {
  ATTACK_PERCENT = 1,  // percent added to attack
  CRIT_RATE = 2,       // points added to critical rate
  CRIT_DAMAGE = 3,     // points added to the critical bonus
  FIRE_RATE = 4,       // seconds added to the base swing time
  DASH_RANGE = 5,      // read by no stat
  ATK_SPEED = 6,       // read by no stat
};

const char* ToString(StatsModifierType v);

struct StatsModifier {
  StatsModifierType type = StatsModifierType::ATTACK_PERCENT;
  float value = 0.f;

  StatsModifier() = default;
  StatsModifier(StatsModifierType t, float v) : type(t), value(v) {}
};

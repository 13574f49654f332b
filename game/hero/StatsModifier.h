#pragma once
// A weapon's stat bonus: a kind and an amount (percent, points or seconds by kind).
#include <cstdint>

#include "engine/io/Json.h"

enum class StatsModifierType : int32_t {
  ATTACK_PERCENT = 1,  // percent added to attack
  CRIT_RATE = 2,       // points added to the critical rate
  CRIT_DAMAGE = 3,     // points added to the critical bonus
  FIRE_RATE = 4,       // seconds added to the base swing time
  DASH_RANGE = 5,      // read by no stat
  ATK_SPEED = 6,       // read by no stat
};

struct StatsModifier {
  StatsModifierType type = StatsModifierType::ATTACK_PERCENT;
  float value = 0.f;
  StatsModifier() = default;
  StatsModifier(StatsModifierType t, float v) : type(t), value(v) {}
};

// {"type": 1 | "ATTACK_PERCENT", "value": 10}; an unknown type is an error naming it.
void from_json(const engine::Json& j, StatsModifier& m);
void to_json(engine::Json& j, const StatsModifier& m);

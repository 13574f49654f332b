/*
 * Converts unit stats and stat modifiers to and from JSON. Reading throws std::runtime_error on a
 * value of the wrong type, and writing uses the same keys, so a key renamed on one side must be
 * renamed on the other. A modifier's type is written as its number, while reading takes the number
 * or the name.
 */
#include "game/hero/BaseStats.h"

#include <stdexcept>
#include <string>

#include "game/hero/StatsModifier.h"

namespace {
// An absent key leaves `out` untouched, but a key holding null is present and throws.
void ReadFloat(const engine::Json& j, const char* key, float& out) {
  if (!j.contains(key)) return;
  if (!j[key].is_number()) throw std::runtime_error(std::string("stat '") + key + "' is not a number");
  out = j[key].get<float>();
}

// The index is the enum value, so the empty slot 0 keeps CRIT_DAMAGE at 3.
const char* const kModifierNames[] = {"", "ATTACK_PERCENT", "CRIT_RATE", "CRIT_DAMAGE", "FIRE_RATE", "DASH_RANGE",
                                      "ATK_SPEED"};
}  // namespace

void from_json(const engine::Json& j, BaseStats& s) {
  if (!j.is_object()) throw std::runtime_error("baseStats is not an object");
  ReadFloat(j, "attack", s.attack);
  ReadFloat(j, "maxHp", s.maxHp);
  ReadFloat(j, "attackPerSecond", s.attackPerSecond);
  ReadFloat(j, "attackRange", s.attackRange);
  ReadFloat(j, "critRate", s.critRate);
  ReadFloat(j, "dashSpeed", s.dashSpeed);
  ReadFloat(j, "moveSpeed", s.moveSpeed);
  ReadFloat(j, "dashRange", s.dashRange);
  ReadFloat(j, "huntRange", s.huntRange);
}

void to_json(engine::Json& j, const BaseStats& s) {
  j = engine::Json{{"attack", s.attack},       {"maxHp", s.maxHp},         {"attackPerSecond", s.attackPerSecond},
                   {"attackRange", s.attackRange}, {"critRate", s.critRate}, {"dashSpeed", s.dashSpeed},
                   {"moveSpeed", s.moveSpeed}, {"dashRange", s.dashRange}, {"huntRange", s.huntRange}};
}

void from_json(const engine::Json& j, StatsModifier& m) {
  if (!j.is_object() || !j.contains("type")) throw std::runtime_error("a modifier needs a type");
  const engine::Json& t = j["type"];
  // Stays 0 for an unmatched name or for a type such as 2.5, which the range check then rejects.
  int v = 0;
  if (t.is_number_integer()) {
    v = t.get<int>();
  } else if (t.is_string()) {
    for (int i = 1; i <= 6; ++i)
      if (t.get<std::string>() == kModifierNames[i]) v = i;
  }
  if (v < 1 || v > 6) throw std::runtime_error("unknown modifier type " + t.dump());
  m.type = static_cast<StatsModifierType>(v);
  // Clears what `m` held before, so a missing value reads as 0.
  m.value = 0.f;
  if (j.contains("value")) {
    if (!j["value"].is_number()) throw std::runtime_error("modifier value is not a number");
    m.value = j["value"].get<float>();
  }
}

void to_json(engine::Json& j, const StatsModifier& m) {
  j = engine::Json{{"type", static_cast<int>(m.type)}, {"value", m.value}};
}

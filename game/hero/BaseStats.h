#pragma once
// The nine base numbers of a unit record (hero or enemy). The hero reads attackPerSecond (the
// swing time in seconds at attack speed 100), attackRange, critRate (percent) and huntRange.
#include "engine/io/Json.h"

struct BaseStats {
  float attack = 0.f;
  float maxHp = 0.f;
  float attackPerSecond = 0.f;
  float attackRange = 0.f;
  float critRate = 0.f;
  float dashSpeed = 0.f;
  float moveSpeed = 0.f;
  float dashRange = 0.f;
  float huntRange = 0.f;

  float Attack() const { return attack; }
  float MaxHp() const { return maxHp; }
  float AttackPerSecond() const { return attackPerSecond; }
  float AttackRange() const { return attackRange; }
  float CritRate() const { return critRate; }
  float DashSpeed() const { return dashSpeed; }
  float MoveSpeed() const { return moveSpeed; }
  float DasdRange() const { return dashRange; }
  float HuntRange() const { return huntRange; }
};

// Members by field name; missing ones keep their defaults, a non-number is an error.
void from_json(const engine::Json& j, BaseStats& s);
void to_json(engine::Json& j, const BaseStats& s);

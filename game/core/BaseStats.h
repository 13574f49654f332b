#pragma once
// The base numbers of a unit (hero or monster). The hero reads attackPerSecond as the
// duration of one swing at attack speed 100; monsters read it as the pause between attacks.
struct BaseStats {
  float attack = 0.f;
  float maxHp = 0.f;
  float attackPerSecond = 0.f;
  float attackRange = 0.f;
  float critRate = 0.f;  // percent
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

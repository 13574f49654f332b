#pragma once
// The hero's attack state: every tap adds a pending swing; swings play one after another in a
// four-step combo whose last step is a slower finisher. The clip drives the timing: stretched
// to atkDelay (three times that for the finisher), its attack event lands the blow
// (Hero::OnAttack) and its end event starts the next pending swing (Hero::OnAnimDone).
#include <cstdint>

#include "game/hero/HeroStateAbs.h"

class HeroAttackState : public HeroStateAbs {
 public:
  int32_t numberRequestAttack = 0;
  int32_t numberCombo = 0;
  int32_t currentIndexAttack = 0;
  int32_t maxCombo = 3;
  bool isDoingAttack = false;
  int32_t monsterId = 0;
  float currentRangeAttack = 0.f;

  void StartState() override;
  void UpdateState() override;
  void EndState() override;

  void CheckNextAttack();
  void StartAttack(int index);
  void AttackWithMoveState();
  void EndAttack();
};

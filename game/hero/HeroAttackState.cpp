/*
 * Turns taps into swings that play one at a time. AttackWithMoveState adds a request,
 * CheckNextAttack starts a swing if none is running, and EndAttack, reached from the clip's end
 * event, clears the way and checks again; with nothing pending that leads back to idle. StartState
 * stores the target's id, which ties the combo to that monster.
 */
#include "game/hero/HeroAttackState.h"

#include "engine/scene/Tween.h"
#include "game/audio/SoundController.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroStateController.h"
#include "game/battle/BattleTarget.h"

void HeroAttackState::StartState() {
  isStartState = true;
  numberRequestAttack = 0;
  numberCombo = 0;
  currentIndexAttack = 0;
  isDoingAttack = false;
  if (BattleTarget* t = hero->monsterTarget.get()) {
    hero->FacePoint(t->transform()->position());
    monsterId = t->BattleId();
  }
  hero->battle.flow->DoneTutIndex(0);  // TutEnum::TUT_ATTACK
}

void HeroAttackState::UpdateState() {
  if (isStartState && numberRequestAttack > 0) CheckNextAttack();
}

void HeroAttackState::EndState() {
  isStartState = false;
  numberRequestAttack = 0;
  numberCombo = 0;
  StopAllCoroutines();
  engine::Tweens::Kill(this);
}

void HeroAttackState::CheckNextAttack() {
  if (isDoingAttack) return;
  HeroStateController& machine = *heroStateController;
  // A combo is never carried over to another monster.
  if (BattleTarget* t = hero->monsterTarget.get(); t && t->BattleId() != monsterId) {
    machine.TransitionToState(machine.idleState.get());
    return;
  }
  if (numberRequestAttack <= 0) {
    machine.TransitionToState(machine.idleState.get());
    return;
  }
  // With maxCombo 3 the steps are 0, 1, 2, 3; the index then stands at 4 and wraps to 0.
  if (currentIndexAttack > maxCombo) currentIndexAttack = 0;
  StartAttack(currentIndexAttack);
  currentIndexAttack += 1;
  numberRequestAttack -= 1;
}

void HeroAttackState::StartAttack(int index) {
  if (SoundController* s = SoundController::Instance()) s->PlaySound("hero_atk");
  isDoingAttack = true;
  hero->playerAnimAttack(index);
  hero->isFinishAttack = index == 3;
}

void HeroAttackState::AttackWithMoveState() {
  numberRequestAttack += 1;
  CheckNextAttack();
}

void HeroAttackState::EndAttack() {
  // An end event arriving after the state was left must not start a swing.
  if (!isStartState) return;
  isDoingAttack = false;
  CheckNextAttack();
}

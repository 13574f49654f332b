/*
 * Turns pad gestures into state changes for the hero. Init builds the states on the hero's object,
 * starts in idle and subscribes to the pad; OnListen then sends swipes to ChangeStateMove and
 * clicks to RequestAttack. A direction reaches the move state through queueDirection, which that
 * state empties from its own update, while UpdateState and FixUpdateState simply forward to
 * whichever state is current.
 */
#include "game/hero/HeroStateController.h"

#include "engine/io/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroAttackState.h"
#include "game/hero/HeroMoveState.h"
#include "game/hero/HeroStateAbs.h"
#include "game/battle/BattleTarget.h"

// The hero must be stored first: Init() reads it to find the object, and each state copies it from
// this machine.
void HeroStateController::Init(Hero* h) {
  hero = h;
  Init();
}

void HeroStateController::Init() {
  engine::GameObject* go = hero->gameObject();
  moveState = go->AddComponent<HeroMoveState>();
  attackState = go->AddComponent<HeroAttackState>();
  idleState = go->AddComponent<HeroIdleState>();
  deadState = go->AddComponent<HeroDeadState>();
  idleState->Init(this);
  moveState->Init(this);
  attackState->Init(this);
  deadState->Init(this);
  isInit = true;
  // Idle is entered directly, not through TransitionToState, as there is no earlier state to end.
  currentState = idleState.get();
  idleState->StartState();

  HandAction* pad = HandAction::instance.get();
  if (!pad) pad = engine::Engine::Instance().FindObjectOfType<HandAction>();
  handAction = pad;
  if (!pad) {
    engine::log::Warnf("no swipe pad in the scene: the hero takes no input");
    return;
  }
  // The pad outlives nothing it calls: a hero destroyed before the pad is skipped.
  engine::Ref<HeroStateController> self(this);
  pad->OnHandActionCallback.AddListener([self](HandAction::HAction a) {
    if (HeroStateController* c = self.get()) c->OnListen(a);
  });
  pad->isEnable = true;
}

void HeroStateController::UpdateState() {
  if (isInit && currentState) currentState->UpdateState();
}

void HeroStateController::FixUpdateState() {
  if (isInit && currentState) currentState->FixUpdateState();
}

void HeroStateController::OnListen(HandAction::HAction param) {
  switch (param) {
    case HandAction::HAction::Up: ChangeStateMove(PlayerDirection::UP); break;
    case HandAction::HAction::Down: ChangeStateMove(PlayerDirection::DOWN); break;
    case HandAction::HAction::Right: ChangeStateMove(PlayerDirection::RIGHT); break;
    case HandAction::HAction::Left: ChangeStateMove(PlayerDirection::LEFT); break;
    case HandAction::HAction::Click: RequestAttack(); break;
    default: break;
  }
}

void HeroStateController::ChangeStateMove(PlayerDirection direction) {
  if (hero->isDead) return;
  if (currentState == moveState.get()) {
    AddQueneMove(direction);  // the running step finishes first
    return;
  }
  // Drops any leftover direction, so the move starts with this swipe.
  queueDirection.clear();
  AddQueneMove(direction);
  TransitionToState(moveState.get());
}

void HeroStateController::AddQueneMove(PlayerDirection direction) {
  if (!queueDirection.empty()) queueDirection.pop_front();
  queueDirection.push_back(direction);
}

// A click during a move is ignored. The state is read again after the check because that may have
// switched it: in reach, the click enters the attack state and is counted; out of reach, it starts
// a dash and is not.
void HeroStateController::RequestAttack() {
  if (hero->isDead) return;
  engine::StateFsm* cur = currentState.get();
  if (cur != attackState.get() && cur != moveState.get()) CheckTransitionToAttackState();
  if (currentState == attackState.get()) attackState->numberRequestAttack++;
}

void HeroStateController::CheckTransitionToAttackState() {
  if (IsAbleAttack()) {
    TransitionToState(attackState.get());
    return;
  }
  if (currentState != moveState.get()) {
    AddQueneMove(PlayerDirection::DASH);  // the dash ends in an attack
    TransitionToState(moveState.get());
  }
}

// Without a target this looks for one but still answers false, so a click then queues a dash,
// which itself turns into an attack if the new target is already in reach.
bool HeroStateController::IsAbleAttack() {
  BattleTarget* target = hero->monsterTarget.get();
  if (!target) {
    hero->FindMonsterTarget();
    return false;
  }
  // On the ground, like every step's geometry: the hero's height is always 0.
  const glm::vec3 h = hero->transform()->position(), t = target->transform()->position();
  float d = glm::distance(h, glm::vec3(t.x, h.y, t.z));
  // The 0.2 is slack on the reach: with a reach of 2, a target 2.1 away can be struck without a
  // dash.
  return d <= hero->rangeAttackWithMonter + 0.2f;
}

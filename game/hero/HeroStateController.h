#pragma once
// The hero's state machine: pad gestures become moves (one pending direction at most) and
// attack requests; the states themselves live beside it on the hero's object.
#include <deque>

#include "engine/scene/Object.h"
#include "game/hero/HandAction.h"
#include "game/hero/PlayerDirection.h"
#include "engine/scene/StateControllerFsm.h"

class Hero;
class HeroMoveState;
class HeroAttackState;
class HeroIdleState;
class HeroDeadState;

class HeroStateController : public engine::StateControllerFsm {
 public:
  engine::Ref<Hero> hero;
  engine::Ref<HeroMoveState> moveState;
  engine::Ref<HeroAttackState> attackState;
  engine::Ref<HeroIdleState> idleState;
  engine::Ref<HeroDeadState> deadState;
  std::deque<PlayerDirection> queueDirection;  // at most one entry: the latest swipe wins
  engine::Ref<HandAction> handAction;

  void Init(Hero* hero);
  void Init() override;
  void UpdateState() override;
  void FixUpdateState() override;

  void OnListen(HandAction::HAction param);
  void ChangeStateMove(PlayerDirection direction);
  void AddQueneMove(PlayerDirection direction);
  void RequestAttack();
  void CheckTransitionToAttackState();
  bool IsAbleAttack();
};

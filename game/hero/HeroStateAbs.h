#pragma once
// Common base of the hero's four states: the machine and the hero they belong to.
#include "engine/scene/Object.h"
#include "engine/scene/StateFsm.h"

class HeroStateController;
class Hero;

class HeroStateAbs : public engine::StateFsm {
 public:
  engine::Ref<HeroStateController> heroStateController;
  engine::Ref<Hero> hero;

  void Init(engine::StateControllerFsm* stateController) override;
  void StartState() override { isStartState = true; }
  void EndState() override { isStartState = false; }
  void UpdateState() override {}
  void FixUpdateState() override {}
};

class HeroIdleState : public HeroStateAbs {
 public:
  void StartState() override;
};

class HeroDeadState : public HeroStateAbs {
 public:
  void StartState() override;
};

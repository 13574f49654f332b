#pragma once
// A state of a unit's state machine: a component on the unit's object, bound once to its
// machine, started and ended by the machine's transitions. The hero's states and the enemy
// logic's states derive from it.
#include "engine/scene/Component.h"

namespace engine {

class StateControllerFsm;

class StateFsm : public Component {
 public:
  bool isInit = false;       // bound to its machine
  bool isStartState = false;  // the machine's current state

  virtual void Init(StateControllerFsm* stateController) = 0;
  virtual void StartState() = 0;
  virtual void EndState() = 0;
  virtual void UpdateState() = 0;
  virtual void FixUpdateState() = 0;
};

}  // namespace engine

#pragma once
// A state machine: owns the current state and switches from one state to the next.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/StateFsm.h"

namespace engine {

class StateControllerFsm : public Component {
 public:
  Ref<StateFsm> currentState;
  // "Stay where you are": a transition to it does nothing. Nothing assigns it, so in practice
  // a transition to no state is ignored.
  Ref<StateFsm> remainState;
  bool isInit = false;

  virtual void Init() = 0;
  virtual void UpdateState() = 0;
  virtual void FixUpdateState() = 0;
  // Ends the current state and starts the next one, even when they are the same.
  virtual void TransitionToState(StateFsm* nextState);
};

}  // namespace engine

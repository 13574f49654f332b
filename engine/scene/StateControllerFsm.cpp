/*
 * Switches states in a fixed order: end the old, store the new, start it.
 */
#include "engine/scene/StateControllerFsm.h"

namespace engine {

void StateControllerFsm::TransitionToState(StateFsm* nextState) {
  if (nextState == remainState.get()) return;
  if (StateFsm* cur = currentState.get()) cur->EndState();
  currentState = nextState;
  nextState->StartState();
}

}  // namespace engine

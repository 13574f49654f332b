/*
 * Ends the current state, then records the next one before starting it, so a transition made
 * inside StartState ends the right state.
 */
#include "game/hero/StateControllerFsm.h"

void StateControllerFsm::TransitionToState(StateFsm* nextState) {
  if (nextState == remainState.get()) return;
  if (StateFsm* cur = currentState.get()) cur->EndState();
  currentState = nextState;
  nextState->StartState();
}

/*
 * Shared setup of the hero's states, plus the entry actions of idle and death.
 */
#include "game/audio/SoundController.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroStateAbs.h"
#include "game/hero/HeroStateController.h"

void HeroStateAbs::Init(engine::StateControllerFsm* stateController) {
  auto* machine = dynamic_cast<HeroStateController*>(stateController);
  // A null or foreign machine fails here, before any member is set.
  if (!machine) throw std::invalid_argument("a hero state needs the hero's state machine");
  heroStateController = machine;
  hero = machine->hero;
  isInit = true;
}

void HeroIdleState::StartState() {
  isStartState = true;
  if (hero) hero->PlayerAnimIdle();
}

void HeroDeadState::StartState() {
  isStartState = true;
  hero->PlayerAnimDead();
  // From here on the machine ignores swipes and clicks.
  hero->isDead = true;
  if (SoundController* s = SoundController::Instance()) s->PlaySound("hero_die");
}

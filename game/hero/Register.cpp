#include "engine/scene/Prefab.h"
#include "game/hero/HandAction.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroAnimTriggerEvent.h"
#include "game/hero/HeroController.h"

// Component types of this subsystem that prefabs can name. The state machine and its states
// are added by the hero at run time.
void RegisterHeroComponents() {
  engine::ComponentRegistry::Register<HandAction>("HandAction");
  engine::ComponentRegistry::Register<Hero>("Hero");
  engine::ComponentRegistry::Register<HeroController>("HeroController");
  engine::ComponentRegistry::Register<HeroAnimTriggerEvent>("HeroAnimTriggerEvent");
}

#include "game/battle/BattleContext.h"

namespace {
// The inert parts: shared, and stateless but for the inert monster numbering.
BattleFlow inertFlow;
BattleHud inertHud;
BattleTutorial inertTutorial;
BattleScreens inertScreens;
BattleEconomy inertEconomy;
BattleServices inertServices;
BattleHeroes inertHeroes;
BattleSpawner inertSpawner;
}  // namespace

BattleContext::BattleContext()
    : flow(&inertFlow),
      hud(&inertHud),
      tutorial(&inertTutorial),
      screens(&inertScreens),
      economy(&inertEconomy),
      services(&inertServices),
      heroes(&inertHeroes),
      spawner(&inertSpawner) {}

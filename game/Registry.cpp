#include "game/Registry.h"

#include "engine/anim/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/ui/Register.h"

// One registration function per subsystem (game/<sub>/Register.cpp) and per engine module
// with prefab components; explicit calls, so nothing depends on static initialisation order.
void RegisterCoreComponents();
void RegisterBattleComponents();
void RegisterHeroComponents();
void RegisterMonstersComponents();
void RegisterUiComponents();
void RegisterAudioComponents();
void RegisterTelemetryComponents();
void RegisterServicesComponents();

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::physics::RegisterComponents();
  engine::anim::RegisterComponents();
  engine::render::RegisterComponents();
  engine::ui::RegisterComponents();
  RegisterCoreComponents();
  RegisterBattleComponents();
  RegisterHeroComponents();
  RegisterMonstersComponents();
  RegisterUiComponents();
  RegisterAudioComponents();
  RegisterTelemetryComponents();
  RegisterServicesComponents();
}

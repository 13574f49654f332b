#include "game/Registry.h"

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
  RegisterCoreComponents();
  RegisterBattleComponents();
  RegisterHeroComponents();
  RegisterMonstersComponents();
  RegisterUiComponents();
  RegisterAudioComponents();
  RegisterTelemetryComponents();
  RegisterServicesComponents();
}

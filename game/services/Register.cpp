/*
 * Binds five component classes to the names prefab data uses for them, so registration has to come
 * before such a prefab is loaded, and a renamed class must keep its old string.
 */
#include "engine/scene/Prefab.h"
#include "game/services/AdjustLogger.h"
#include "game/services/FirebaseLogger.h"
#include "game/services/SplashScene.h"
#include "game/services/VantorConfig.h"
#include "game/services/VantorLogger.h"

// Component types of this subsystem that prefabs can name.
void RegisterServicesComponents() {
  engine::ComponentRegistry::Register<Vantor::VantorLogger>("VantorLogger");
  engine::ComponentRegistry::Register<Vantor::FirebaseLogger>("FirebaseLogger");
  engine::ComponentRegistry::Register<Vantor::AdjustLogger>("AdjustLogger");
  engine::ComponentRegistry::Register<Vantor::VantorConfig>("VantorConfig");
  engine::ComponentRegistry::Register<Vantor::SplashScene>("SplashScene");
}

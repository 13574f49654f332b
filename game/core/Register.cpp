#include "engine/scene/Prefab.h"
#include "game/core/GameData.h"
#include "game/core/Root.h"
#include "game/core/SceneManager.h"

// Component types of this subsystem that prefabs can name.
void RegisterCoreComponents() {
  engine::ComponentRegistry::Register<GameData>("GameData");
  engine::ComponentRegistry::Register<Root>("Root");
  engine::ComponentRegistry::Register<Vantor::SceneManager>("SceneManager");
}

#include "engine/scene/Prefab.h"
#include "game/battle/ArenaMap.h"
#include "game/battle/CameraController.h"
#include "game/battle/GamePlayController.h"

// Component types of this subsystem that prefabs can name.
void RegisterBattleComponents() {
  engine::ComponentRegistry::Register<ArenaMap>("ArenaMap");
  engine::ComponentRegistry::Register<GamePlayController>("GamePlayController");
  engine::ComponentRegistry::Register<CameraController>("CameraController");
}

#pragma once
// Battle scenes put together from the game's prefabs (arenas, hero, monsters, bosses,
// projectiles), posed mid-fight, framed as the battle camera frames them. Only the parts a
// picture needs are built: components the engine does not know (the game's behaviours) are
// left out, so a staged scene shows exactly the authored looks and runs without game logic.
#include <string>
#include <vector>
#include <glm/vec3.hpp>

#include "engine/io/Json.h"

namespace engine {
class GameObject;
}

namespace staging {

struct CameraFraming {
  // Higher and farther than the follow camera's code defaults (2 and 2), which with an
  // orthographic view of this size would look at the arena from under its floor.
  float distance = 4.5f;  // behind the hero, away from the target
  float height = 6.5f;    // absolute height
  float orthographicSize = 4.5f;
};

// Resource roots of the source data and the generated data; registers engine components.
void Init();
// Prefab JSON with nested prefabs expanded and unknown component types dropped.
engine::Json Flatten(const std::string& path);
engine::GameObject* Spawn(const std::string& path, glm::vec3 position, float yawDegrees);
// The hero at the origin with a weapon (0 gloves, 1 katana, 2 hammer) and a skin.
engine::GameObject* PlaceHero(int weapon, int skin);
// Every animator under the object shows `state` at t seconds.
void Pose(engine::GameObject* go, const std::string& state, float t);

struct Shot {
  std::string name;        // file name without extension
  int arena = 1;           // Map/Map<arena>
  int sky = 1;             // Sky/Sky<sky>
  std::vector<int> monsters;  // enemy ids, the first is the hero's target
  int weapon = 0;          // 0 gloves, 1 katana, 2 hammer
  int skin = 0;
};

// Builds the scene of a shot (after Engine::Reset) and places the camera.
void Build(const Shot& shot, const CameraFraming& framing, unsigned seed);
// A crowd for the benchmark: n monsters of every species around the hero.
void BuildCrowd(int arena, int monsters, const CameraFraming& framing, unsigned seed);
// The standard set: a battle on each arena and each boss.
std::vector<Shot> StandardShots();

// Writes the pictures at half size on one sheet, `columns` to a row. False on a read or
// write error (logged).
bool ContactSheet(const std::vector<std::string>& pngs, const std::string& out, int columns);

}  // namespace staging

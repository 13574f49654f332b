#pragma once
// The arena prefab's own numbers ("Map/Map1".."Map/Map5"): its spawn points (entry 7 is the
// hero's start, the others are the monster points 1..N of the stages) and the formation
// offsets of monsters that share a point. The battle controller takes them when it places the
// arena, so each arena can have its own layout.
#include <vector>
#include <glm/vec3.hpp>

#include "engine/io/Json.h"
#include "engine/scene/Component.h"

class ArenaMap : public engine::Component {
 public:
  static constexpr int kHeroSpawnIndex = 7;

  std::vector<glm::vec3> posSpawns;
  std::vector<glm::vec3> posTeams;

  void ReadFields(const engine::Fields& f) override;

  // Number of spawn points an arena prefab declares, read from its data alone (for tools that
  // do not build scenes). -1 when the prefab has no ArenaMap.
  static int CountSpawnPoints(const engine::Json& prefab);
};

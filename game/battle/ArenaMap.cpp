/*
 * Loads the arena's point lists through Fields, while CountSpawnPoints counts entries in raw JSON
 * without validating them.
 */
#include "game/battle/ArenaMap.h"

#include "engine/scene/Prefab.h"

void ArenaMap::ReadFields(const engine::Fields& f) {
  posSpawns = f.Points("posSpawns");
  posTeams = f.Points("posTeams");
  // 7 points fail (7 <= 7), 8 pass; an empty list is let through.
  if (!posSpawns.empty() && static_cast<int>(posSpawns.size()) <= kHeroSpawnIndex)
    f.Fail("posSpawns", "needs at least 8 points (entry 7 is the hero's start)");
}

int ArenaMap::CountSpawnPoints(const engine::Json& prefab) {
  if (!prefab.is_object() || !prefab.contains("components")) return -1;
  for (const auto& c : prefab["components"]) {
    if (c.value("type", std::string()) != "ArenaMap") continue;
    auto it = c.find("posSpawns");
    // 0 means an ArenaMap without a posSpawns array, unlike -1.
    return (it != c.end() && it->is_array()) ? static_cast<int>(it->size()) : 0;
  }
  return -1;
}

#include "game/battle/ArenaMap.h"

#include "engine/scene/Prefab.h"

namespace {

std::vector<glm::vec3> ReadPoints(const engine::Fields& f, const std::string& key) {
  std::vector<glm::vec3> out;
  if (!f.Has(key)) return out;
  const auto& arr = f.Raw()[key];
  if (!arr.is_array()) f.Fail(key, "expected an array of [x, y, z] points");
  for (const auto& p : arr) {
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
      f.Fail(key, "expected an array of [x, y, z] points");
    out.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  }
  return out;
}

}  // namespace

void ArenaMap::ReadFields(const engine::Fields& f) {
  posSpawns = ReadPoints(f, "posSpawns");
  posTeams = ReadPoints(f, "posTeams");
  if (!posSpawns.empty() && static_cast<int>(posSpawns.size()) <= kHeroSpawnIndex)
    f.Fail("posSpawns", "needs at least 8 points (entry 7 is the hero's start)");
}

int ArenaMap::CountSpawnPoints(const engine::Json& prefab) {
  if (!prefab.is_object() || !prefab.contains("components")) return -1;
  for (const auto& c : prefab["components"]) {
    if (c.value("type", std::string()) != "ArenaMap") continue;
    auto it = c.find("posSpawns");
    return (it != c.end() && it->is_array()) ? static_cast<int>(it->size()) : 0;
  }
  return -1;
}

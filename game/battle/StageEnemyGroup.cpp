#include "game/battle/StageEnemyGroup.h"

#include "engine/io/Resources.h"
#include "game/battle/StageData.h"

namespace {

std::vector<EnemyID> ReadIds(const engine::Json& j, const std::string& where) {
  if (!j.is_array()) throw StageDataError(where + ": expected an array of enemy ids");
  std::vector<EnemyID> ids;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number_integer())
      throw StageDataError(where + "[" + std::to_string(i) + "]: expected an enemy id (integer)");
    ids.push_back(static_cast<EnemyID>(j[i].get<int>()));
  }
  return ids;
}

std::vector<StageGroupItem> ReadGroup(const engine::Json& json, const char* key, const std::string& where) {
  std::vector<StageGroupItem> group;
  auto it = json.find(key);
  if (it == json.end()) return group;  // an unused group may be left out
  std::string w = where + "." + key;
  if (!it->is_array()) throw StageDataError(w + ": expected an array of packs");
  for (size_t i = 0; i < it->size(); ++i) {
    std::string pw = w + "[" + std::to_string(i) + "]";
    const auto& pack = (*it)[i];
    if (!pack.is_object() || !pack.contains("monsters")) throw StageDataError(pw + ": expected {\"monsters\": [...]}");
    StageGroupItem item;
    item.monsters = ReadIds(pack["monsters"], pw + ".monsters");
    group.push_back(std::move(item));
  }
  return group;
}

}  // namespace

const std::vector<StageGroupItem>& StageEnemyGroup::Group(const std::string& name) const {
  if (name == "A") return groupA;
  if (name == "B") return groupB;
  if (name == "C") return groupC;
  if (name == "D") return groupD;
  throw StageDataError("unknown enemy group \"" + name + "\"");
}

StageEnemyGroup StageEnemyGroup::FromJson(const engine::Json& json, const std::string& where) {
  if (!json.is_object()) throw StageDataError(where + ": expected an object");
  StageEnemyGroup g;
  g.groupA = ReadGroup(json, "groupA", where);
  g.groupB = ReadGroup(json, "groupB", where);
  g.groupC = ReadGroup(json, "groupC", where);
  g.groupD = ReadGroup(json, "groupD", where);
  if (json.contains("boss")) g.boss = ReadIds(json["boss"], where + ".boss");
  return g;
}

StageEnemyGroup StageEnemyGroup::Load() {
  try {
    return FromJson(engine::Resources::RequireJson(PATH_STAGE_ENEMY_GROUP), PATH_STAGE_ENEMY_GROUP);
  } catch (const engine::ResourceError& e) {
    throw StageDataError(e.what());
  }
}

#include "game/battle/StageData.h"

#include <map>

#include "engine/io/Resources.h"

namespace {

int ReadInt(const engine::Json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer())
    throw StageDataError(where + "." + key + ": expected an integer");
  return it->get<int>();
}

const engine::Json& ReadArray(const engine::Json& j, const char* key, const std::string& where) {
  if (!j.is_object()) throw StageDataError(where + ": expected an object");
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) throw StageDataError(where + "." + key + ": expected an array");
  return *it;
}

std::map<int, std::shared_ptr<StageData>>& AssetCache() {
  static std::map<int, std::shared_ptr<StageData>> cache;
  return cache;
}

}  // namespace

StageData StageData::FromJson(const engine::Json& json, const std::string& where) {
  StageData stage;
  const auto& turns = ReadArray(json, "turns", where);
  for (size_t t = 0; t < turns.size(); ++t) {
    std::string turnWhere = where + ".turns[" + std::to_string(t) + "]";
    auto turn = std::make_shared<StageTurn>();
    const auto& monsters = ReadArray(turns[t], "monsters", turnWhere);
    for (size_t m = 0; m < monsters.size(); ++m) {
      std::string mWhere = turnWhere + ".monsters[" + std::to_string(m) + "]";
      if (!monsters[m].is_object()) throw StageDataError(mWhere + ": expected an object");
      StageMonster sm;
      sm.id = static_cast<EnemyID>(ReadInt(monsters[m], "id", mWhere));
      sm.posSpawn = ReadInt(monsters[m], "posSpawn", mWhere);
      if (sm.posSpawn < 1) throw StageDataError(mWhere + ".posSpawn: spawn points are numbered from 1");
      turn->monsters.push_back(sm);
    }
    stage.turns.push_back(std::move(turn));
  }
  return stage;
}

engine::Json StageData::ToJson() const {
  engine::Json out = engine::Json::object();
  out["turns"] = engine::Json::array();
  for (const auto& turn : turns) {
    engine::Json t = engine::Json::object();
    t["monsters"] = engine::Json::array();
    for (const auto& m : turn->monsters) {
      engine::Json jm = engine::Json::object();
      jm["id"] = ToInt(m.id);
      jm["posSpawn"] = m.posSpawn;
      t["monsters"].push_back(std::move(jm));
    }
    out["turns"].push_back(std::move(t));
  }
  return out;
}

std::shared_ptr<StageData> StageData::LoadAsset(int stageNumber) {
  auto& cache = AssetCache();
  if (auto it = cache.find(stageNumber); it != cache.end()) return it->second;
  std::string path = std::string(PATH_STAGE_ASSET) + std::to_string(stageNumber);
  std::optional<engine::Json> json;
  try {
    json = engine::Resources::LoadJson(path);
  } catch (const engine::ResourceError& e) {
    throw StageDataError(e.what());
  }
  if (!json) throw StageDataError("missing stage asset \"" + path + "\"");
  auto stage = std::make_shared<StageData>(FromJson(*json, path));
  cache[stageNumber] = stage;
  return stage;
}

void StageData::ClearAssetCache() { AssetCache().clear(); }

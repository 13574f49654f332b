/*
 * Loads hand-made stages by number, keeps them in a process-wide cache and turns resource and
 * field errors into StageDataError. Callers that ask for the same number share one object until
 * the cache is cleared.
 */
#include "game/battle/StageData.h"

#include <map>

#include "engine/io/Resources.h"

namespace {

std::map<int, std::shared_ptr<StageData>>& AssetCache() {
  static std::map<int, std::shared_ptr<StageData>> cache;
  return cache;
}

}  // namespace

void ThrowStageDataProblem(const engine::FieldProblem& p) {
  throw StageDataError(p.file + (p.field.empty() ? "" : "." + p.field) + ": " + p.why);
}

engine::Json RequireStageJson(const std::string& path) {
  try {
    return engine::Resources::RequireJson(path);
  } catch (const engine::ResourceError& e) {
    throw StageDataError(e.what());
  }
}

StageData StageData::FromJson(const engine::Json& json, const std::string& where) {
  return ReadStageAsset<StageData>(json, where);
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
  // Caching comes after the parse has succeeded, so a failed load leaves no entry and the next
  // call tries again.
  cache[stageNumber] = stage;
  return stage;
}

// Stages still held by callers stay alive; the next LoadAsset reads the asset afresh.
void StageData::ClearAssetCache() { AssetCache().clear(); }

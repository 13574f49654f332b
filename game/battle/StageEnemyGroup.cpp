/*
 * Finds a pack list by its letter and loads the asset that holds the lists. Group returns a
 * reference into this object, so the object must outlive the use of the list.
 */
#include "game/battle/StageEnemyGroup.h"

#include "game/battle/StageData.h"

const std::vector<StageGroupItem>& StageEnemyGroup::Group(const std::string& name) const {
  if (name == "A") return groupA;
  if (name == "B") return groupB;
  if (name == "C") return groupC;
  if (name == "D") return groupD;
  throw StageDataError("unknown enemy group \"" + name + "\"");
}

StageEnemyGroup StageEnemyGroup::FromJson(const engine::Json& json, const std::string& where) {
  return ReadStageAsset<StageEnemyGroup>(json, where);
}

StageEnemyGroup StageEnemyGroup::Load() {
  return FromJson(RequireStageJson(PATH_STAGE_ENEMY_GROUP), PATH_STAGE_ENEMY_GROUP);
}

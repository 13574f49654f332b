#pragma once
// The designer's packs for generated stages: four groups A (easy) to D (hard) and the bosses
// in the order they rotate through every tenth stage.
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "game/core/GameEnums.h"

struct StageGroupItem {
  std::vector<EnemyID> monsters;  // one pack; all of it shares one spawn point
};

struct StageEnemyGroup {
  std::vector<StageGroupItem> groupA, groupB, groupC, groupD;
  std::vector<EnemyID> boss;

  // The group named "A", "B", "C" or "D"; anything else is an error.
  const std::vector<StageGroupItem>& Group(const std::string& name) const;

  // {"groupA":[{"monsters":[1,1]},...],...,"boss":[100,101,102,103]}; StageDataError on bad data.
  static StageEnemyGroup FromJson(const engine::Json& json, const std::string& where);
  static StageEnemyGroup Load();  // the asset "ScritpableObject/Stages/StageEnemyGroup"
};

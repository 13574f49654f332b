#pragma once
// The designer's packs for generated stages: four groups A (easy) to D (hard) and the bosses
// in the order they rotate through every tenth stage.
#include <string>
#include <vector>

#include "engine/io/FieldCodec.h"
#include "engine/io/Json.h"
#include "game/core/GameEnums.h"

struct StageGroupItem {
  std::vector<EnemyID> monsters;  // one pack; all of it shares one spawn point

  template <class Self, class V>
  static void Fields(Self& p, V& v) {
    v("monsters", p.monsters, engine::Required{});
  }
};

struct StageEnemyGroup {
  std::vector<StageGroupItem> groupA, groupB, groupC, groupD;
  std::vector<EnemyID> boss;

  // The group named "A", "B", "C" or "D"; anything else is an error.
  const std::vector<StageGroupItem>& Group(const std::string& name) const;

  // An unused group may be left out.
  template <class Self, class V>
  static void Fields(Self& g, V& v) {
    v("groupA", g.groupA);
    v("groupB", g.groupB);
    v("groupC", g.groupC);
    v("groupD", g.groupD);
    v("boss", g.boss);
  }

  // {"groupA":[{"monsters":[1,1]},...],...,"boss":[100,101,102,103]}; StageDataError naming
  // the asset and the member on bad data.
  static StageEnemyGroup FromJson(const engine::Json& json, const std::string& where);
  static StageEnemyGroup Load();  // the asset "ScritpableObject/Stages/StageEnemyGroup"
};

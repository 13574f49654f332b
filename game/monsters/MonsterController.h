#pragma once
// Turns one stage turn into live monsters: resolves each spawn point, moves a pack away when its
// point is on top of the hero, spreads monsters that share a point over a small formation,
// reuses dead monsters of the same species before creating new ones, and hands each monster
// its stats for this stage and turn. It also answers the hero's target search, and when no
// monster is left that search is what advances the battle to its next turn.
#include <map>
#include <memory>
#include <vector>
#include <glm/vec3.hpp>

#include "engine/io/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/battle/StageData.h"
#include "game/core/GameEnums.h"

class GamePlayController;
class MonsterBase;

class MonsterController : public engine::Component {
 public:
  static constexpr const char* PATH_MONSTER_PREFAB = kMonsterPrefabPath;  // + the EnemyID value

  engine::Ref<GamePlayController> _gameController;
  // Formation offsets: the k-th monster placed at one point in a turn gets offset k, or offset 0
  // past the end of the list. The arena's own offsets replace these when it is placed.
  std::vector<glm::vec3> posTeams;
  // Every monster this spawner has created, alive or not; it doubles as the reuse pool.
  std::vector<engine::Ref<MonsterBase>> monsters;
  // Loaded templates by species; a species whose template is missing is cached as null.
  std::map<EnemyID, std::shared_ptr<const engine::Json>> monsterPrefabs;

  // Prefab fields: "gameController" (object path), "posTeams" ([[x,y,z],...]).
  void ReadFields(const engine::Fields& f) override;

  void InitMonster() {}
  void SpawnMonster(StageTurn& turn, int turnIndex);
  // Moves every monster of the list standing at posOld to one point of 1..9 that none of them
  // uses. When all nine are taken the pack keeps its point (the spawner then spreads it).
  void ReplateOtherPosSpwan(int posOld, std::vector<StageMonster>& monsters);
  // The living monster nearest to pos (the first one on a tie); none when no monster is alive,
  // after asking the battle controller for the next turn.
  MonsterBase* FindNearestMonster(glm::vec3 pos);
  // Switches off every shot still on the arena (bullets, homing shots, lightning strikes):
  // once the battle is won nothing left flying may hit the hero.
  void RecallProjectiles();

 private:
  GamePlayController* Controller() const;
  std::shared_ptr<const engine::Json> Template(EnemyID id);
};

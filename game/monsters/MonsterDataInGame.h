#pragma once
// The stats of one spawn: the species record scaled by stage, turn, arena unit and the
// player's progress. Owned by the monster that receives it.
#include "game/core/StaticGameData.h"

class MonsterDataInGame {
 public:
  EnemyData enemyData;
  float hp = 0.f;
  float atk = 0.f;
  float atkDelay = 0.f;  // seconds after an attack before the next may start
  float huntRange = 0.f;
  float moveSpeed = 0.f;
  float dvkc = 0.f;

  MonsterDataInGame() = default;
  // Throws std::invalid_argument when the species has no record (a spawn without data).
  MonsterDataInGame(const EnemyData* enemyData, int stageLevel, int turn, float dvkc);
  MonsterDataInGame(const EnemyData& enemyData, int stageLevel, int turn, float dvkc);
  void InitData(const EnemyData& enemyData, int stageLevel, int turn, float dvkc);
  void LoadStats(int stageLevel, int turn);

  // Seconds the attack animation of a skill is held before the strike.
  float GetAnimDelayBySkill(int skillIndex) const;
  // Reach of a skill in arena units.
  float GetAtkRangeBySkill(int skillIndex) const;

  // Monster damage is softened for players who have completed few stages.
  static float DamageFactor(int levelCampaginComplete);
};

/*
 * Copies the species record and turns it into the plain stat fields a monster fights with.
 * InitData stores the record and the unit before LoadStats, because LoadStats reads both.
 * LoadStats works from the stored record, so running it again for another stage or turn replaces
 * the stats instead of scaling them twice.
 */
#include "game/monsters/MonsterDataInGame.h"

#include <stdexcept>

#include "game/core/GameData.h"

MonsterDataInGame::MonsterDataInGame(const EnemyData* data, int stageLevel, int turn, float unit) {
  // The spawner passes what the catalogue found; a species without a record cannot spawn.
  if (!data) throw std::invalid_argument("MonsterDataInGame: no enemy data for this species");
  InitData(*data, stageLevel, turn, unit);
}

MonsterDataInGame::MonsterDataInGame(const EnemyData& data, int stageLevel, int turn, float unit) {
  InitData(data, stageLevel, turn, unit);
}

void MonsterDataInGame::InitData(const EnemyData& data, int stageLevel, int turn, float unit) {
  enemyData = data;
  dvkc = unit;
  LoadStats(stageLevel, turn);
}

float MonsterDataInGame::DamageFactor(int c) {
  if (c <= 10) return 0.25f;
  if (c <= 20) return 1.f / 3.f;
  return 0.5f;
}

void MonsterDataInGame::LoadStats(int stageLevel, int turn) {
  const BaseStats& s = enemyData.baseStats;
  const float levelSteps = static_cast<float>(stageLevel - 1);
  // Turn 0 leaves the stats unscaled; a bonus of 0.1 gives 1.2 on turn 2.
  const float turnBonus = enemyData.bonusEachTurn * static_cast<float>(turn) + 1.f;
  huntRange = enemyData.huntRange * dvkc;
  moveSpeed = dvkc * s.moveSpeed;
  atk = enemyData.katk * (enemyData.atkBase + enemyData.atkGrowth * levelSteps) * turnBonus;
  // Same steps as DamageFactor: an atk of 120 becomes 30 at c = 10, 40 at 11 and 60 at 21.
  const int c = GameData::userData.levelCampaginComplete;
  if (c <= 10)
    atk = atk * 0.25f;
  else if (c <= 20)
    atk = atk / 3.f;
  else
    atk = atk * 0.5f;
  atkDelay = s.attackPerSecond;
  hp = enemyData.khp * (s.maxHp + enemyData.growth * levelSteps) * turnBonus;
}

float MonsterDataInGame::GetAnimDelayBySkill(int skillIndex) const {
  return enemyData.atkHoldEnemy.at(static_cast<size_t>(skillIndex));
}

float MonsterDataInGame::GetAtkRangeBySkill(int skillIndex) const {
  return enemyData.atkRangeEnemy.at(static_cast<size_t>(skillIndex)) * dvkc;
}

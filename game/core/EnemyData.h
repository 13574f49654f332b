#pragma once
// One species (or boss) of monster. Skill i of a monster reads entry i of each per-skill
// array, so species need one entry and bosses three.
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/BaseSkillData.h"
#include "game/core/GameEnums.h"

struct EnemyData : BaseUnitData {
  EnemyID id = EnemyID::NONE;
  float khp = 0.f;   // hit-point multiplier
  float katk = 0.f;  // attack multiplier
  float atkBase = 0.f, atkGrowth = 0.f;  // attack at stage 1 and per stage
  std::vector<float> atkHoldEnemy;       // per skill: hold time of the warning zone, seconds
  std::vector<float> atkRangeEnemy;      // per skill: reach before the arena unit
  std::vector<glm::vec3> skillRangeEnemy;  // per skill: tuning triple read by the species code
  float huntRange = 0.f;                 // scaled by the arena unit
  float growth = 50.f;                   // hit points added per stage
  float bonusEachTurn = 0.15f;           // fraction added to hp and attack per turn index

  // Skills the species code indexes: 3 for a boss, 1 for the others.
  static int SkillCount(EnemyID id) { return IsBoss(id) ? 3 : 1; }
};

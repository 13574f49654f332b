#pragma once
// Boss: strike; a wave along its facing; a chain of lightning bolts on the hero's position.
#include <string>
#include <vector>

#include "engine/scene/ObjectPool.h"
#include "game/monsters/MonsterBase.h"

class MonsterBossLightingLizardWarrior : public MonsterBase {
 public:
  static inline const std::string attack3_end = "attack3_end";
  float ySkill2 = 1.f;
  float skill3MaxLighting = 3.f;
  float skill3TimeNext = 0.6f;
  engine::ObjectPool goSkill2Bullets;
  engine::ObjectPool goSkill3Lightings;
  int skill3Count = 0;

  // + "ySkill2", "skill3MaxLighting", "skill3TimeNext".
  void ReadFields(const engine::Fields& f) override;
  void LoadSkillArena() override;
  void OnAttack() override;
  void OnAnimDone() override;
  void CreateSkill2();
  void CreateSkill3();
  void CreateSkill3Sub();
};

#pragma once
// Boss: two strikes, then a one-second charge towards a point straight ahead with box 2 on.
#include <string>

#include "game/monsters/MonsterBase.h"

class MonsterBossMetalKnight : public MonsterBase {
 public:
  engine::Ref<engine::GameObject> tranTargetSkill3;  // end of the charge, a child point
  bool isJustAttackSkill3 = false;
  std::string attack3_running = "attack3_running";
  glm::vec3 directionAttack3{0.f, 0.f, 1.f};
  float moveSpeedAttack3 = 0.f;

  void ReadFields(const engine::Fields& f) override;  // + "tranTargetSkill3" (object path)
  void FixedUpdate() override;
  void LoadSkillArena() override;
  void OnDelayAttack() override;
  void OnAttack() override;
  void OnAnimDone() override;
};

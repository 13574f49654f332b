#pragma once
// Boss: strike; leap onto the spot the hero held when the leap was decided; fan of bullets
// towards authored aim points.
#include <vector>

#include "engine/scene/ObjectPool.h"
#include "game/monsters/MonsterBase.h"

class MonsterBossHungryDemons : public MonsterBase {
 public:
  std::vector<engine::Ref<engine::GameObject>> tranTargetSkill3;  // aim points of the fan
  std::vector<engine::Ref<engine::GameObject>> tranZoneSkill3;    // lane markers of the fan
  float ySkill3 = 1.f;
  bool isJustAttackSkill2 = false;
  engine::ObjectPool goSkill3Bullets;
  glm::vec3 posAttack{0.f};

  // + "tranTargetSkill3", "tranZoneSkill3" (object paths), "ySkill3".
  void ReadFields(const engine::Fields& f) override;
  void LoadSkillArena() override;
  void AttackHero() override;
  void OnStartAttack() override;
  void OnDelayAttack() override;
  void OnAttack() override;
  void OnAnimDone() override;
};

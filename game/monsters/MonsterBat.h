#pragma once
// Shoots a straight bullet along its facing at the strike event. Damage box 0 is the bullet
// template, never a hit volume of the bat itself.
#include <vector>

#include "engine/scene/ObjectPool.h"
#include "game/monsters/MonsterBase.h"

class MonsterBat : public MonsterBase {
 public:
  float ySkill1 = 1.f;  // flight height of the bullets
  engine::ObjectPool goBullets;

  void ReadFields(const engine::Fields& f) override;  // + "ySkill1"
  void LoadSkillArena() override;
  void OnAttack() override;

 protected:
  // Fires one straight bullet; requireVolume makes a template without a volume an error.
  void FireBullet(bool requireVolume);
};

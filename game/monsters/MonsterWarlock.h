#pragma once
// Strikes the spot where the hero stood at its last decision: the marker follows the hero
// while the warlock idles or walks and stays put once the attack starts.
#include <vector>

#include "engine/scene/ObjectPool.h"
#include "game/monsters/MonsterBase.h"

class MonsterWarlock : public MonsterBase {
 public:
  engine::ObjectPool goBullets;
  glm::vec3 posAttack{0.f};

  void LoadSkillArena() override;
  void AttackHero() override;
  void OnAttack() override;
};

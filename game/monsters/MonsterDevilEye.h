#pragma once
// Keeps a beam (damage box 0) alive for r.y seconds while it holds "attack_keep".
#include <string>
#include <vector>

#include "engine/scene/ObjectPool.h"
#include "game/monsters/MonsterBase.h"

class MonsterDevilEye : public MonsterBase {
 public:
  static inline const std::string attack_keep = "attack_keep";
  engine::ObjectPool goBullets;  // kept for the species' shape; unused

  void LoadSkillArena() override;
  void OnAttack() override;
};

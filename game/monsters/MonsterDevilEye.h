#pragma once
// Keeps a beam (damage box 0) alive for r.y seconds while it holds "attack_keep".
#include <string>
#include <vector>

#include "game/monsters/MonsterBase.h"

class MonsterDevilEye : public MonsterBase {
 public:
  static inline const std::string attack_keep = "attack_keep";
  std::vector<engine::Ref<engine::GameObject>> goBullets;  // kept for the species' shape; unused

  void LoadSkillArena() override;
  void OnAttack() override;
};

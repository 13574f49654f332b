#pragma once
// The ogre with the hammer: a close-combat monster with one strike (damage box 0).
#include "game/monsters/MonsterBase.h"

class MonsterOrc : public MonsterBase {
 public:
  void LoadSkillArena() override { MonsterBase::LoadSkillArena(); }
};

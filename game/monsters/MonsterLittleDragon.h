#pragma once
// Spits a straight fireball like the bat; its template must carry a damage volume.
#include "game/monsters/MonsterBat.h"

class MonsterLittleDragon : public MonsterBat {
 public:
  void OnAttack() override;
};

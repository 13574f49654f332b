#pragma once
// A power-up offered mid-battle; what bonus means depends on the id (percent or points).
#include "game/core/GameEnums.h"

struct PowerUpData {
  PowerUpID id = PowerUpID::ATK_RATE;
  float bonus = 0.f;
};

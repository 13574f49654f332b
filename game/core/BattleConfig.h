#pragma once
struct BattleConfig {
  // Cap of the hero's attack speed (100 is the base pace).
  static inline float atkSpeedMax = 400.f;
};

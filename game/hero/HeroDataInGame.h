#pragma once
// The hero's live stats for one battle: the designer record, the battle's weapon and the four
// bought upgrade levels, plus the power-ups taken so far. Every change recomputes the derived
// stats from scratch (LoadStats); hit points are kept apart and change only through damage,
// revival and the two healing power-ups.
#include <cstdint>

#include "game/core/HeroData.h"
#include "game/core/PowerUpData.h"
#include "game/core/WeaponData.h"

class HeroDataInGame {
 public:
  const HeroData* heroData = nullptr;
  const WeaponData* weaponData = nullptr;
  float atk = 0.f;
  float atkSpeed = 0.f;  // 100 = base pace, capped at BattleConfig::atkSpeedMax
  float atkDelay = 0.f;  // seconds per swing
  float atkRange = 0.f;
  float critRate = 0.f;   // percent
  float critMulti = 0.f;  // critical bonus, percent of atk
  float dashRange = 0.f;
  float timeDash = 0.f;
  float hpMax = 0.f;
  float hp = 0.f;
  float verticalRange = 0.f;
  float timeRoll = 0.f;
  float circlePartDefault = 0.f;
  float radiusCircleRateDefault = 0.f;
  float rangeAttack = 0.f;
  float huntRange = 0.f;
  int32_t levelAtk = 1, levelAtkSpeed = 1, levelCritX = 1, levelHp = 1;
  float powerUpAtk = 0.f, powerUpAtkSpeed = 0.f, powerUpCritRate = 0.f, powerUpDashRange = 0.f, powerUpHpMax = 0.f;
  float maxStepMoveCircle = 0.f, minStepMoveCircle = 0.f;
  float dvkc = 1.f;

  // The records must outlive the block (they are the static catalogues in the game).
  void InitData(const HeroData& heroData, const WeaponData& weaponData, int levelAtk, int levelAtkSpeed,
                int levelCritX, int levelHp, float dvkc);
  void LoadStats();
  void AddPowerUp(const PowerUpData& data);
  // Uniform integer r in 0..99: critical when critRate > r.
  bool IsCritDamage() const;
  float GetDamage() const { return atk; }
  float GetCritDamage() const { return atk + atk * critMulti / 100.f; }
  void Revive() { hp = hpMax; }
  void ChangeHp(float hpValue) { hp += hpValue; }

  // Value of an upgrade track at a level: base + growth x (L - 1), L frozen at a positive cap.
  static float TrackValue(float base, float growth, int cap, int level);
};

#pragma once
// Where a monster meets the rest of the battle: the battle controller (running monster id,
// the hero manager's search, the battle's weapon) and the gold economy. Monsters call only
// these, so tests can run real monsters in a bare world by replacing a few of them; the
// game's own wiring is installed by Game() (MonsterBattleLinks.cpp).
#include <functional>
#include <glm/glm.hpp>

#include "game/core/GameEnums.h"

class GamePlayController;
class Hero;

struct MonsterBattleLinks {
  // GamePlayController.battleMonsterId += 1; returns the new value.
  std::function<int(GamePlayController*)> nextBattleMonsterId;
  // HeroController.FindNearestHeroByRange: the living hero within range, else null.
  std::function<Hero*(GamePlayController*, glm::vec3, float)> findNearestHeroByRange;
  // The battle's hero whatever its state (a new monster turns to face it).
  std::function<Hero*(GamePlayController*)> hero;
  std::function<WeaponEnum(GamePlayController*)> weaponCurrent;
  // GameData.GetGoldBonusStage() and UserData.SetGoldChange(amount).
  std::function<int()> goldBonusStage;
  std::function<void(double)> goldChange;

  static MonsterBattleLinks& Get();
  static void Restore();
  static MonsterBattleLinks Game();
};

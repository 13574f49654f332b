#pragma once
// Where the hero meets the rest of the battle: the battle controller (tutorial steps, revive,
// end screen, damage numbers, arena scale, spawn point), the spawner's target search, the
// HUD's hero health bar and the remote pad switch. The hero calls only these, so a test can
// run the real hero in a bare world by replacing a few of them; the game's own wiring is
// installed by Get() (HeroBattleLinks.cpp).
#include <functional>
#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "game/hero/PlayerDirection.h"

class GamePlayController;
class MonsterBase;

struct HeroBattleLinks {
  // Battle controller (GamePlayController::instance).
  std::function<engine::Ref<GamePlayController>()> controller;
  std::function<float()> dvkc;
  std::function<int()> weaponCurrent;
  std::function<glm::vec3(int)> positionSpawn;
  std::function<bool()> isEndgame;
  std::function<void(int)> doneTutIndex;
  std::function<void()> doneTutStartGame;
  // The tutorial gate of the move state: true when this step must be swallowed.
  std::function<bool(PlayerDirection)> tutorialDrops;
  std::function<void()> requestRevive;
  std::function<void()> openEndgameLoss;  // "ui_endgame" as a loss with the stage's gold
  // A damage number over the target's health bar.
  std::function<void(MonsterBase* target, float damage, bool crit)> showDamage;
  // Spawner (MonsterController::FindNearestMonster): the nearest living monster or null.
  std::function<MonsterBase*(glm::vec3)> findNearestMonster;
  // The battle HUD's hero health bar.
  std::function<void(float)> hpBarSetMax;
  std::function<void(float)> hpBarUpdate;
  std::function<void()> hpBarShow;
  // RemoteConfig::CONFIG.enablePadSwipe.
  std::function<bool()> enablePadSwipe;

  // The links in use; the game's own until a test replaces them.
  static HeroBattleLinks& Get();
  // Back to the game's own links.
  static void Restore();
  // The game's own links.
  static HeroBattleLinks Game();
};

#pragma once
// Everything a battle reaches outside its own objects, as small interfaces: the battle
// controller's face to its units (BattleFlow), the in-battle HUD, the tutorial, the screens
// the battle opens, the gold economy, the ads/analytics/remote-settings services, the hero side
// and the spawner. The battle controller owns the game's parts (wired in game/BattleWiring.cpp)
// and hands its context to the hero and the monsters when it starts them.
//
// One rule for missing parts: every pointer of a context is always set. A part nobody
// provides is the inert base class, whose calls do nothing and answer the neutral value (no
// hero, not dead, no tutorial, no gold...). The game's parts follow the same rule when the
// manager they drive is not in the scene. Test doubles derive from a part and override the
// calls they watch.
#include <optional>
#include <string>
#include <vector>
#include <glm/vec3.hpp>

#include "game/core/GameEnums.h"
#include "game/core/PowerUpData.h"

namespace engine {
class GameObject;
}
class Hero;
class BattleTarget;
struct StageTurn;

// The remote settings the battle paces itself with.
struct BattleTuning {
  float maxTimeShowBonus = 45.f;
  int minLevelShowBonus = 2;
  bool enableShowBonusEachTurn = false;
  bool enableAutoOpenBonus = true;
  bool enableInGameInter = true;
  float maxTimeInGameInter = 60.f;
  int minLevelInGameInter = 4;
};

// The tutorial frames of the in-battle layout.
enum class TutHint { ALL, ATTACK, MOVE, START_GAME };

// The battle controller as its hero and monsters see it.
class BattleFlow {
 public:
  virtual ~BattleFlow() = default;
  virtual float Dvkc() const { return 1.f; }  // arena unit
  virtual WeaponEnum WeaponCurrent() const { return WeaponEnum::GLOVES; }
  virtual glm::vec3 PositionSpawn(int /*index*/) const { return glm::vec3(0.f); }
  virtual bool IsEndgame() const { return false; }
  virtual void DoneTutIndex(int /*index*/) {}
  virtual void DoneTutStartGame() {}
  virtual void RequestRevive() {}
  // The end screen: a win, or a loss (no revive left or the revive declined).
  virtual void ShowEndgame(bool /*isWin*/) {}
  // The running number of the battle's monsters: 1, 2, ...
  virtual int NextBattleMonsterId() { return ++monsterSerial_; }

 private:
  int monsterSerial_ = 0;
};

class BattleHud {
 public:
  virtual ~BattleHud() = default;
  virtual void ShowStage(int /*stage*/) {}  // "STAGE " + n
  virtual void ShowInGamePowerUp() {}   // opens the power-up offer and pauses the battle
  virtual void ShowPowerUpButton() {}   // the button that opens the offer when pressed
  virtual void SetHeroHpMax(float /*hp*/) {}
  virtual void UpdateHeroHp(float /*hp*/) {}
  virtual void ShowHeroHp() {}
  // A damage number over the target's health bar.
  virtual void ShowDamage(BattleTarget* /*target*/, float /*damage*/, bool /*crit*/) {}
};

class BattleTutorial {
 public:
  virtual ~BattleTutorial() = default;
  virtual bool IsTutorial() const { return false; }
  virtual void SetTutorial(bool /*on*/) {}
  virtual void ShowHint(TutHint /*hint*/, bool /*on*/) {}
  virtual bool HintShowing(TutHint /*hint*/) const { return false; }
};

class BattleScreens {
 public:
  virtual ~BattleScreens() = default;
  virtual void OpenRevive() {}
  virtual void OpenEndgame(bool /*isWin*/, int /*goldStage*/) {}
  virtual void SetUiCamera(engine::GameObject* /*camera*/) {}
  virtual void PlayBattleMusic() {}
  virtual void ApplySoundSwitches() {}
};

class BattleEconomy {
 public:
  virtual ~BattleEconomy() = default;
  virtual int GoldBonusStage() const { return 0; }
  virtual void GoldChange(double /*amount*/) {}
};

// Remote settings, ads and analytics.
class BattleServices {
 public:
  virtual ~BattleServices() = default;
  virtual BattleTuning Tuning() const { return {}; }
  virtual void ShowInterstitial(int /*level*/, const std::string& /*placement*/) {}  // no close action
  virtual void ShowBanner(int /*level*/) {}
  virtual void LogPlayStart(int /*level*/) {}
};

// The hero side of the battle.
class BattleHeroes {
 public:
  virtual ~BattleHeroes() = default;
  virtual void InitHero() {}
  virtual void FindTarget() {}
  virtual Hero* TheHero() const { return nullptr; }  // whatever its state
  virtual bool IsDead() const { return false; }       // no hero counts as not dead
  virtual std::optional<glm::vec3> Position() const { return std::nullopt; }
  virtual void Revive() {}  // idle animation, then the revival
  virtual void AddPowerUp(const PowerUpData& /*data*/) {}
  // The living hero within range of pos, else null.
  virtual Hero* FindNearestHeroByRange(glm::vec3 /*pos*/, float /*range*/) const { return nullptr; }
};

// The monsters of the arena.
class BattleSpawner {
 public:
  virtual ~BattleSpawner() = default;
  // Turns a stage turn into live monsters.
  virtual void SpawnMonster(StageTurn& /*turn*/, int /*turnIndex*/) {}
  // The nearest living monster, else null.
  virtual BattleTarget* FindNearestMonster(glm::vec3 /*pos*/) { return nullptr; }
  // Switches off every shot still flying.
  virtual void RecallProjectiles() {}
  // The formation offsets of the arena just placed.
  virtual void SetPosTeams(const std::vector<glm::vec3>& /*offsets*/) {}
};

struct BattleContext {
  BattleFlow* flow;
  BattleHud* hud;
  BattleTutorial* tutorial;
  BattleScreens* screens;
  BattleEconomy* economy;
  BattleServices* services;
  BattleHeroes* heroes;
  BattleSpawner* spawner;

  // Every part inert.
  BattleContext();
};

#pragma once
// Where the battle controller meets the rest of the game: the home screen's in-battle layout
// and tutorial hints, the revive and end-of-battle screens, the hero, the economy, the remote
// tuning values, the ads facade, analytics, sound and the screen manager. The controller calls
// only these, so a test can run a real battle flow in a bare world by replacing a few of them;
// the game's own wiring is installed by Get() (BattleLinksGame.cpp).
#include <functional>
#include <optional>
#include <string>
#include <glm/vec3.hpp>

#include "game/core/PowerUpData.h"

namespace engine {
class GameObject;
}

// The remote settings the battle paces itself with (RemoteConfig::CONFIG, read when needed).
struct BattleTuning {
  float maxTimeShowBonus = 45.f;
  int minLevelShowBonus = 2;
  bool enableShowBonusEachTurn = false;
  bool enableAutoOpenBonus = true;
  bool enableInGameInter = true;
  float maxTimeInGameInter = 60.f;
  int minLevelInGameInter = 4;
};

struct BattleLinks {
  // Home screen (HomeManager::Instance).
  std::function<void(int)> showStage;          // "STAGE " + n on the battle layout
  std::function<void(bool)> showTutAll;        // the tutorial frame, objTutAll
  std::function<void(bool)> showTutAttack;     // objTutAttack
  std::function<void(bool)> showTutMove;       // objTutMove
  std::function<void(bool)> showTutStartGame;  // objTutStartGame
  std::function<void()> showInGamePowerUp;     // opens "ui_powerup" and pauses the battle
  std::function<void()> showPowerUpButton;     // btOpenPowewrup, which opens the offer when pressed
  // Screens (UIManager::LoadUI).
  std::function<void()> openRevive;                           // "ui_revive"
  std::function<void(bool isWin, int goldStage)> openEndgame; // "ui_endgame" + SetGoldBonus
  std::function<void(engine::GameObject*)> setUiCamera;
  std::function<void()> playBattleMusic;
  std::function<void()> applySoundSwitches;
  // Economy and the tutorial flag (GameData).
  std::function<int()> goldBonusStage;  // GameData::GetGoldBonusStage
  std::function<bool()> isTutorial;
  std::function<void(bool)> setTutorial;
  // Hero (HeroController / Hero).
  std::function<void()> initHero;
  std::function<void()> heroFindTarget;
  std::function<bool()> heroIsDead;                   // no hero counts as not dead
  std::function<std::optional<glm::vec3>()> heroPosition;
  std::function<void()> reviveHero;                   // idle animation, then Hero::Revive
  std::function<void(const PowerUpData&)> heroAddPowerUp;  // stats + hit-point bar refresh
  // Services.
  std::function<BattleTuning()> tuning;
  std::function<void(int level, const std::string& placement)> showInterstitial;  // no close action
  std::function<void(int level)> showBanner;     // bottom banner
  std::function<void(int level)> logPlayStart;   // LogPlay(0, level, PLAY)

  // The links in use; the game's own until a test replaces them.
  static BattleLinks& Get();
  static void Restore();
  static BattleLinks Game();
};

#include <set>
#include <string>

#include "engine/io/Log.h"
#include "game/audio/SoundController.h"
#include "game/battle/BattleLinks.h"
#include "game/core/GameData.h"
#include "game/ui/UIKey.h"
#include "game/ui/UIManager.h"

namespace {

BattleLinks& Current() {
  static BattleLinks links = BattleLinks::Game();
  return links;
}

// A link whose other side has not been built into the game yet: says so once, does nothing.
void Unwired(const char* what) {
  static std::set<std::string> told;
  if (told.insert(what).second) engine::log::Warnf("battle: {} is not wired into the game yet", what);
}

}  // namespace

BattleLinks& BattleLinks::Get() { return Current(); }
void BattleLinks::Restore() { Current() = Game(); }

BattleLinks BattleLinks::Game() {
  BattleLinks l;
  // Home screen.
  l.showStage = [](int) { Unwired("HomeManager.ShowStage"); };
  l.showTutAll = [](bool) { Unwired("HomeManager.objTutAll"); };
  l.showTutAttack = [](bool) { Unwired("HomeManager.objTutAttack"); };
  l.showTutMove = [](bool) { Unwired("HomeManager.objTutMove"); };
  l.showTutStartGame = [](bool) { Unwired("HomeManager.objTutStartGame"); };
  l.showInGamePowerUp = [] { Unwired("HomeManager.ShowInGamePowerUP"); };
  l.showPowerUpButton = [] { Unwired("HomeManager.btOpenPowewrup"); };
  // Screens.
  l.openRevive = [] { UIManager::Instance()->LoadUI(UIKey::REVIVE, false); };
  l.openEndgame = [](bool, int) {
    UIManager::Instance()->LoadUI(UIKey::ENDGAME, false);
    Unwired("UIEndgame.SetGoldBonus");
  };
  l.setUiCamera = [](engine::GameObject* camera) { UIManager::Instance()->cameraUI = camera; };
  l.playBattleMusic = [] { UIManager::Instance()->PlayMusicInGame(); };
  l.applySoundSwitches = [] { SoundController::Instance()->SettingSound(); };
  // Economy and tutorial.
  l.goldBonusStage = [] {
    Unwired("GameData.GetGoldBonusStage");
    return 0;
  };
  l.isTutorial = [] { return GameData::Instance()->isTutorial; };
  l.setTutorial = [](bool on) { GameData::Instance()->isTutorial = on; };
  // Hero.
  l.initHero = [] { Unwired("HeroController.InitHero"); };
  l.heroFindTarget = [] { Unwired("Hero.FindMonsterTarget"); };
  l.heroIsDead = [] { return false; };
  l.heroPosition = []() -> std::optional<glm::vec3> { return std::nullopt; };
  l.reviveHero = [] { Unwired("Hero.Revive"); };
  l.heroAddPowerUp = [](const PowerUpData&) { Unwired("HeroDataInGame.AddPowerUp"); };
  // Services: the defaults of the remote configuration until the record lands.
  l.tuning = [] { return BattleTuning{}; };
  l.showInterstitial = [](int, const std::string&) { Unwired("VantorAdsSdk.ShowInterstitial"); };
  l.showBanner = [](int) { Unwired("VantorAdsSdk.ShowBanner"); };
  l.logPlayStart = [](int) { Unwired("VantorSdk.LogPlay"); };
  return l;
}

// The battle controller's links to the game's own managers.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/audio/SoundController.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/GamePlayController.h"
#include "game/core/GameData.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroDataInGame.h"
#include "game/services/RemoteConfig.h"
#include "game/services/VantorAdsSdk.h"
#include "game/services/VantorSdk.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIEndgame.h"
#include "game/ui/UIHPBar.h"
#include "game/ui/UIKey.h"
#include "game/ui/UIManager.h"

namespace {

// Built on the first call and kept for the whole run. Every caller gets a reference to this one
// object, so a link replaced through Get() stays replaced for all of them until Restore().
BattleLinks& Current() {
  static BattleLinks links = BattleLinks::Game();
  return links;
}

HomeManager* Home() { return HomeManager::Instance.get(); }

void ShowObject(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// The battle is looked up at each call and never stored here, because reloading the scene makes a
// new controller. Null means there is no battle in the scene or it has no hero controller yet.
HeroController* Heroes() {
  GamePlayController* b = GamePlayController::Instance();
  return b ? b->_heroController.get() : nullptr;
}

Hero* TheHero() {
  HeroController* hc = Heroes();
  return hc ? hc->hero.get() : nullptr;
}

}  // namespace

BattleLinks& BattleLinks::Get() { return Current(); }
// Assigns into the same object, so references taken earlier from Get() stay valid and see the
// game's links again.
void BattleLinks::Restore() { Current() = Game(); }

// No lambda captures anything: each finds its manager when it is called. The table can therefore
// be built before the home screen, the battle or the hero exists, and it stays usable after a
// scene reload.
BattleLinks BattleLinks::Game() {
  BattleLinks l;
  // Home screen.
  l.showStage = [](int n) {
    if (auto* h = Home()) h->ShowStage(n);
  };
  l.showTutAll = [](bool on) {
    if (auto* h = Home()) ShowObject(h->objTutAll, on);
  };
  l.showTutAttack = [](bool on) {
    if (auto* h = Home()) ShowObject(h->objTutAttack, on);
  };
  l.showTutMove = [](bool on) {
    if (auto* h = Home()) ShowObject(h->objTutMove, on);
  };
  l.showTutStartGame = [](bool on) {
    if (auto* h = Home()) ShowObject(h->objTutStartGame, on);
  };
  l.showInGamePowerUp = [] {
    if (auto* h = Home()) h->ShowInGamePowerUP();
  };
  l.showPowerUpButton = [] {
    if (auto* h = Home(); h && h->btOpenPowewrup) h->btOpenPowewrup->gameObject()->SetActive(true);
  };
  // Screens.
  l.openRevive = [] { UIManager::Instance()->LoadUI(UIKey::REVIVE, false); };
  l.openEndgame = [](bool isWin, int goldStage) {
    // The gold can be set only on a loaded screen, so when LoadUI returns null the amount is
    // dropped.
    if (auto* ui = UIManager::Instance()->LoadUI<UIEndgame>(UIKey::ENDGAME, false)) ui->SetGoldBonus(isWin, goldStage);
  };
  l.setUiCamera = [](engine::GameObject* camera) { UIManager::Instance()->cameraUI = camera; };
  l.playBattleMusic = [] { UIManager::Instance()->PlayMusicInGame(); };
  l.applySoundSwitches = [] {
    if (auto* sound = SoundController::Instance()) sound->SettingSound();
  };
  // Economy and tutorial.
  l.goldBonusStage = [] { return GameData::GetGoldBonusStage(); };
  l.isTutorial = [] { return GameData::Instance()->isTutorial; };
  l.setTutorial = [](bool on) { GameData::Instance()->isTutorial = on; };
  // Hero.
  l.initHero = [] {
    HeroController* hc = Heroes();
    // The other hero links skip quietly when something is absent. This one throws, because a
    // battle started without a hero could not be played.
    if (!hc) throw std::runtime_error("GamePlayController: no hero controller in the scene");
    hc->InitHero();
  };
  l.heroFindTarget = [] {
    if (Hero* h = TheHero()) h->FindMonsterTarget();
  };
  l.heroIsDead = [] {
    Hero* h = TheHero();
    return h && h->IsDie();
  };
  l.heroPosition = []() -> std::optional<glm::vec3> {
    if (Hero* h = TheHero()) return h->transform()->position();
    return std::nullopt;
  };
  l.reviveHero = [] {
    if (Hero* h = TheHero()) {
      h->PlayerAnimIdle();
      h->Revive();
    }
  };
  l.heroAddPowerUp = [](const PowerUpData& d) {
    Hero* h = TheHero();
    // A hero whose data is not there yet takes no power-up, and the bar is left alone.
    if (!h || !h->data) return;
    h->data->AddPowerUp(d);
    // Comes after AddPowerUp so that the bar shows the hit points with the new bonus included.
    if (auto* home = Home(); home && home->uiHeroHPBar) home->uiHeroHPBar->UpdateHpBar(h->data->hp);
  };
  // Services.
  l.tuning = [] {
    // Copied afresh at each call, so a caller holds a steady snapshot while a later call picks up
    // changed remote values.
    const RemoteConfig& c = RemoteConfig::CONFIG;
    BattleTuning t;
    t.maxTimeShowBonus = c.maxTimeShowBonus;
    t.minLevelShowBonus = c.minLevelShowBonus;
    t.enableShowBonusEachTurn = c.enableShowBonusEachTurn;
    t.enableAutoOpenBonus = c.enableAutoOpenBonus;
    t.enableInGameInter = c.enableInGameInter;
    t.maxTimeInGameInter = c.maxTimeInGameInter;
    t.minLevelInGameInter = c.minLevelInGameInter;
    return t;
  };
  l.showInterstitial = [](int level, const std::string& placement) {
    Vantor::VantorAdsSdk::ShowInterstitial(nullptr, 0, level, placement);
  };
  l.showBanner = [](int level) { Vantor::VantorAdsSdk::ShowBanner(0, level, Vantor::AdsBannerPosition::Bottom); };
  l.logPlayStart = [](int level) { Vantor::VantorSdk::LogPlay(0, level, Vantor::GameLoggerLevelPlayState::PLAY); };
  return l;
}

// A battle's context wired to the game's own managers: the home screen's in-battle layout and
// tutorial hints, the screen manager, the sound manager, the economy, the remote settings, the
// ads facade, analytics, the scene's hero manager and the spawner. Every call into another
// subsystem that a battle, its hero or its monsters make lands here. A manager missing from
// the scene makes its calls do nothing (the rule of BattleContext.h).
#include <stdexcept>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/audio/SoundController.h"
#include "game/battle/GamePlayController.h"
#include "game/battle/StageData.h"
#include "game/core/GameData.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroDataInGame.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterController.h"
#include "game/services/Ads.h"
#include "game/services/RemoteConfig.h"
#include "game/services/VantorAdsSdk.h"
#include "game/services/VantorSdk.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIEndgame.h"
#include "game/ui/UIHPBar.h"
#include "game/ui/UIKey.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITextDamage.h"

namespace {

// Fetched on each call rather than kept, so every caller has to handle a null result, and a home
// screen that appears later is picked up.
HomeManager* Home() { return HomeManager::Instance.get(); }

// Null when either the home screen or its bar is missing, so one test at the caller covers both.
UIHPBar* HeroBar() {
  HomeManager* home = Home();
  return home ? home->uiHeroHPBar : nullptr;
}

// The result can be null for a missing home screen or an unset hint object. A new TutHint value
// needs a case here, or its hint silently does nothing.
engine::GameObject* HintObject(TutHint hint) {
  HomeManager* h = Home();
  if (!h) return nullptr;
  switch (hint) {
    case TutHint::ALL: return h->objTutAll;
    case TutHint::ATTACK: return h->objTutAttack;
    case TutHint::MOVE: return h->objTutMove;
    case TutHint::START_GAME: return h->objTutStartGame;
  }
  return nullptr;
}

// Forwards the battle's display calls to the home screen. The battle itself is needed only for the
// damage text, whose widget it supplies.
class GameHud : public BattleHud {
 public:
  explicit GameHud(GamePlayController& battle) : battle_(battle) {}
  void ShowStage(int n) override {
    if (auto* h = Home()) h->ShowStage(n);
  }
  void ShowInGamePowerUp() override {
    if (auto* h = Home()) h->ShowInGamePowerUP();
  }
  void ShowPowerUpButton() override {
    if (auto* h = Home(); h && h->btOpenPowewrup) h->btOpenPowewrup->gameObject()->SetActive(true);
  }
  void SetHeroHpMax(float v) override {
    if (UIHPBar* bar = HeroBar()) bar->SetHpMax(v);
  }
  void UpdateHeroHp(float v) override {
    if (UIHPBar* bar = HeroBar()) bar->UpdateHpBar(v);
  }
  void ShowHeroHp() override {
    if (UIHPBar* bar = HeroBar()) bar->Show();
  }
  void ShowDamage(BattleTarget* target, float damage, bool crit) override {
    engine::GameObject* widget = battle_.GetTextDamage();
    UITextDamage* text = widget ? widget->GetComponent<UITextDamage>() : nullptr;
    if (!text || !target) return;
    // The cast gives null for a target that is not a monster, such as the hero, and the text then
    // uses the target's own position. A monster with a health bar uses the bar's position instead.
    auto* monster = dynamic_cast<MonsterBase*>(target);
    glm::vec3 at = monster && monster->uiHPBar ? monster->uiHPBar->transform()->position() : target->transform()->position();
    // Both cases drop by one unit: a bar at height 3 puts the number at height 2.
    at.y -= 1.f;
    if (crit) text->ShowDamageCrit(damage, at);
    else text->ShowDamageNormal(damage, at);
  }

 private:
  // A plain reference, so the battle must outlive this object.
  GamePlayController& battle_;
};

// Keeps no state of its own: the flag lives in GameData, and whether a hint shows is read back
// from its scene object.
class GameTutorial : public BattleTutorial {
 public:
  bool IsTutorial() const override { return GameData::Instance()->isTutorial; }
  void SetTutorial(bool on) override { GameData::Instance()->isTutorial = on; }
  void ShowHint(TutHint hint, bool on) override {
    if (auto* go = HintObject(hint)) go->SetActive(on);
  }
  bool HintShowing(TutHint hint) const override {
    const engine::GameObject* go = HintObject(hint);
    // Reads the hint's own switch, not its parents', so a hint under a hidden parent still counts
    // as showing. Without a hint object the answer is false.
    return go && go->activeSelf();
  }
};

class GameScreens : public BattleScreens {
 public:
  void OpenRevive() override { UIManager::Instance()->LoadUI(UIKey::REVIVE, false); }
  void OpenEndgame(bool isWin, int goldStage) override {
    // The result goes to the screen that LoadUI returns, so loading has to come first; if no such
    // screen comes back, the gold bonus is not set.
    if (auto* ui = UIManager::Instance()->LoadUI<UIEndgame>(UIKey::ENDGAME, false)) ui->SetGoldBonus(isWin, goldStage);
  }
  void SetUiCamera(engine::GameObject* camera) override { UIManager::Instance()->cameraUI = camera; }
  void PlayBattleMusic() override { UIManager::Instance()->PlayMusicInGame(); }
  void ApplySoundSwitches() override {
    if (auto* sound = SoundController::Instance()) sound->SettingSound();
  }
};

// Reads and changes gold through GameData's static members, so it needs neither the battle nor a
// scene object.
class GameEconomy : public BattleEconomy {
 public:
  int GoldBonusStage() const override { return GameData::GetGoldBonusStage(); }
  void GoldChange(double amount) override { GameData::userData.SetGoldChange(amount); }
};

class GameServices : public BattleServices {
 public:
  // Builds a fresh copy on each call: a later change to the remote settings reaches the next call
  // but not a tuning already handed out. A field added to BattleTuning keeps its default until it
  // is copied here.
  BattleTuning Tuning() const override {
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
  }
  void ShowInterstitial(int level, const std::string& placement) override { ads_.ShowInterstitial(nullptr, 0, level, placement); }
  void ShowBanner(int level) override {
    Vantor::VantorAdsSdk::ShowBanner(0, level, Vantor::AdsBannerPosition::Bottom);
  }
  void LogPlayStart(int level) override {
    Vantor::VantorSdk::LogPlay(0, level, Vantor::GameLoggerLevelPlayState::PLAY);
  }

 private:
  // One Ads object serves every interstitial of this battle and is destroyed with the parts.
  Ads ads_;
};

// The scene's hero manager (the battle's "heroController" object). A scene without one (a
// bare world) still has its one hero found for the monsters.
class GameHeroes : public BattleHeroes {
 public:
  explicit GameHeroes(GamePlayController& battle) : battle_(battle) {}
  void InitHero() override {
    HeroController* hc = Controller();
    // Throws instead of doing nothing, unlike the other hero calls: a battle that silently started
    // without its hero would be harder to trace.
    if (!hc) throw std::runtime_error("GamePlayController: no hero controller in the scene");
    hc->InitHero(battle_.context);
  }
  void FindTarget() override {
    if (Hero* h = BattleHero()) h->FindMonsterTarget();
  }
  // Prefers the controller's hero and searches the scene only when there is none. FindTarget,
  // IsDead, Position, Revive and AddPowerUp have no such fallback and see only the controller's
  // hero.
  Hero* TheHero() const override {
    if (Hero* h = BattleHero()) return h;
    return engine::Engine::Instance().FindObjectOfType<Hero>();
  }
  bool IsDead() const override {
    Hero* h = BattleHero();
    // A missing hero counts as not dead, so a false result does not prove that there is one.
    return h && h->IsDie();
  }
  std::optional<glm::vec3> Position() const override {
    if (Hero* h = BattleHero()) return h->transform()->position();
    // An empty result tells a missing hero apart from one standing at the world origin.
    return std::nullopt;
  }
  void Revive() override {
    if (Hero* h = BattleHero()) {
      h->PlayerAnimIdle();
      h->Revive();
    }
  }
  void AddPowerUp(const PowerUpData& d) override {
    Hero* h = BattleHero();
    if (!h || !h->data) return;
    h->data->AddPowerUp(d);
    // Runs after the power-up is added, so the bar shows the resulting health. Only the current
    // value is sent; the bar's maximum is not touched here.
    if (UIHPBar* bar = HeroBar()) bar->UpdateHpBar(h->data->hp);
  }
  Hero* FindNearestHeroByRange(glm::vec3 pos, float range) const override {
    // The controller's own search is used only once it has a hero; otherwise the scene's hero is
    // checked below.
    if (HeroController* hc = Controller(); hc && hc->hero) return hc->FindNearestHeroByRange(pos, range);
    Hero* h = engine::Engine::Instance().FindObjectOfType<Hero>();
    // The limit is inclusive: with range 5, a hero at distance 5 is returned and one at 5.1 is
    // not.
    if (!h || h->isDead || glm::distance(pos, h->transform()->position()) > range) return nullptr;
    return h;
  }

 private:
  // Looks the component up from the battle's object on every call, so a controller assigned after
  // wiring is still found. Null when the object or its component is missing.
  HeroController* Controller() const {
    engine::GameObject* go = battle_.heroControllerObject.get();
    return go ? go->GetComponent<HeroController>() : nullptr;
  }
  // Null both without a controller and while the controller has no hero, so callers need a single
  // check.
  Hero* BattleHero() const {
    HeroController* hc = Controller();
    return hc ? hc->hero.get() : nullptr;
  }
  GamePlayController& battle_;
};

// The scene's spawner (the battle's "monsterController" object).
class GameSpawner : public BattleSpawner {
 public:
  explicit GameSpawner(GamePlayController& battle) : battle_(battle) {}
  void SpawnMonster(StageTurn& turn, int turnIndex) override {
    MonsterController* m = Controller();
    // Fails loudly, as InitHero does, because a turn that spawned nothing would otherwise go
    // unnoticed. The remaining spawner calls tolerate a missing controller.
    if (!m) throw std::runtime_error("GamePlayController: no monster controller in the scene");
    m->SpawnMonster(turn, turnIndex);
  }
  BattleTarget* FindNearestMonster(glm::vec3 pos) override {
    MonsterController* m = Controller();
    return m ? m->FindNearestMonster(pos) : nullptr;
  }
  void RecallProjectiles() override {
    if (MonsterController* m = Controller()) m->RecallProjectiles();
  }
  void SetPosTeams(const std::vector<glm::vec3>& offsets) override {
    // Without a controller the offsets are dropped, not kept for one that appears later, so they
    // have to be set again.
    if (MonsterController* m = Controller()) m->posTeams = offsets;
  }

 private:
  MonsterController* Controller() const {
    engine::GameObject* go = battle_.monsterControllerObject.get();
    return go ? go->GetComponent<MonsterController>() : nullptr;
  }
  GamePlayController& battle_;
};

// Holds the adapters by value, so they share one lifetime and the addresses given to the context
// stay fixed while this object exists. Only the hud, heroes and spawner need the battle.
struct GameParts : BattleParts {
  explicit GameParts(GamePlayController& b) : hud(b), heroes(b), spawner(b) {}
  GameHud hud;
  GameTutorial tutorial;
  GameScreens screens;
  GameEconomy economy;
  GameServices services;
  GameHeroes heroes;
  GameSpawner spawner;
};

}  // namespace

// The context receives raw pointers while the caller receives ownership, so the returned parts
// must be kept for as long as the context is used, and the battle must outlive both. Moving the
// returned pointer is fine, since the parts themselves stay in place on the heap.
std::unique_ptr<BattleParts> WireGameBattle(GamePlayController& battle, BattleContext& context) {
  auto parts = std::make_unique<GameParts>(battle);
  // The flow is the battle itself rather than one of the parts, so this pointer depends on the
  // battle's lifetime.
  context.flow = &battle;
  context.hud = &parts->hud;
  context.tutorial = &parts->tutorial;
  context.screens = &parts->screens;
  context.economy = &parts->economy;
  context.services = &parts->services;
  context.heroes = &parts->heroes;
  context.spawner = &parts->spawner;
  return parts;
}

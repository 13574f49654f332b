#include "game/bot/Shots.h"

#include <filesystem>
#include <set>
#include <fmt/format.h>

#include "engine/io/DateTime.h"
#include "engine/io/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/audio/SoundController.h"
#include "game/battle/GamePlayController.h"
#include "game/bot/AutoplayBot.h"
#include "game/bot/BattleSense.h"
#include "game/core/GameData.h"
#include "game/monsters/MonsterBullet.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIKey.h"
#include "game/ui/UIManager.h"

namespace {

// The player of the run: a returning one, seven stages done, a strong attack, gold for a few
// more, and the timed gift long due. Written as their save before the game reads it.
UserData ReturningPlayer() {
  UserData u;
  u.isFistOpenApp = false;
  u.levelCampaginComplete = 7;
  u.levelAtkDamage = 9;  // a battle long enough for a power-up offer; few hit points to lose one soon
  u.levelHp = 4;
  u.gold = 6000;
  u.lastTimeReceiveRewardBonus = engine::DateTime::Now().AddSeconds(-9 * 3600.0);
  return u;
}

engine::GameObject* Shown(const std::string& name) {
  engine::GameObject* g = engine::GameObject::Find(name);
  return g && g->activeInHierarchy() ? g : nullptr;
}

engine::GameObject* In(engine::GameObject* root, const std::string& name) {
  engine::Transform* t = root ? root->transform()->FindDeep(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// Everything reaches the game as a player's input: pointer presses and releases at the
// centres of drawn widgets, the back key, and the bot's gestures in battle.
// Thrown by the picture named in --shots-until: the rest of the visit is skipped.
struct VisitEnds {};

struct ShotRun {
  std::string dir;
  engine::render::Window& window;
  std::string until;
  int index = 0;
  int failures = 0;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::Instance().Tick(1.f / 60.f);
      window.Present();
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f)); }
  void Shot(const std::string& name) {
    Frames(2);
    std::string path = fmt::format("{}/{:02d}_{}.png", dir, ++index, name);
    if (!window.Screenshot(path)) {
      engine::log::Errorf("shots: could not write {}", path);
      ++failures;
    } else {
      engine::log::Infof("shots: {}", path);
    }
    if (name == until) throw VisitEnds{};
  }
  void Missing(const std::string& what) {
    engine::log::Errorf("shots: {}", what);
    ++failures;
  }
  bool Tap(engine::GameObject* go, const std::string& what) {
    if (!go || !go->activeInHierarchy()) {
      Missing("no " + what + " to tap");
      return false;
    }
    glm::vec2 px = engine::ui::Canvas::CanvasToScreen(engine::ui::WorldFrameOf(go).CanvasRect().center());
    engine::Input::PushPointer({engine::PointerPhase::Down, px, 0});
    Frames(1);
    engine::Input::PushPointer({engine::PointerPhase::Up, px, 0});
    Frames(1);
    return true;
  }
  bool TapHome(const std::string& name) {
    HomeManager* home = HomeManager::Instance.get();
    return Tap(home ? In(home->gameObject(), name) : nullptr, "home/" + name);
  }
  void Back() {
    engine::Input::PushKey({engine::Key::Back, true});
    Frames(1);
    engine::Input::PushKey({engine::Key::Back, false});
    Seconds(0.5f);
  }
  template <class F>
  bool Until(F&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  bool Opens(const char* key, float seconds = 3.f) {
    if (Until([key] { return Shown(key) != nullptr; }, seconds)) return true;
    Missing(std::string(key) + " did not open");
    return false;
  }
  // The home screen with nothing over it, taking taps.
  bool Home(float seconds = 20.f) {
    bool ok = Until(
        [] {
          HomeManager* home = HomeManager::Instance.get();
          UIManager* ui = UIManager::Instance();
          return home && home->btPlay && home->btPlay->isActiveAndEnabled() && ui && !ui->TopUI() && !ui->isFading &&
                 !(ui->shieldUI && ui->shieldUI->activeInHierarchy());
        },
        seconds);
    if (!ok) Missing("the home screen never came back");
    Seconds(0.5f);
    return ok;
  }
};

// True when the save already holds someone's progress (the run would overwrite it).
bool SaveInUse() { return engine::SettingsStore::Main().HasString(GameData::DATA_USER_KEY); }

}  // namespace

namespace {
int Visit(ShotRun& run);
}

int RunShots(const std::string& dir, engine::render::Window& window, const std::string& until) {
  if (SaveInUse()) {
    engine::log::Error("shots: the save folder holds a player's progress; give --shots an empty --save-dir");
    return 1;
  }
  auto& store = engine::SettingsStore::Main();
  store.SetString(GameData::DATA_USER_KEY, ReturningPlayer().ToJsonText());
  store.Save();
  std::filesystem::create_directories(dir);
  ShotRun run{dir, window, until};
  try {
    return Visit(run);
  } catch (const VisitEnds&) {
    return run.failures == 0 ? 0 : 1;
  }
}

namespace {
int Visit(ShotRun& run) {
  auto& eng = engine::Engine::Instance();
  // Battle code expects the sound manager of the splash scene.
  if (!SoundController::Instance()) {
    auto* go = engine::GameObject::Create("SoundController");
    go->AddComponent<SoundController>();
    engine::GameObject::DontDestroyOnLoad(go);
  }
  run.Seconds(1.f);
  run.Shot("splash");
  if (!run.Until([&] { return eng.activeSceneName() == "Game" && HomeManager::Instance; }, 10.f) || !run.Home()) {
    engine::log::Error("shots: the home screen never appeared");
    return 1;
  }
  // The lobby with gold for the upgrades and the gift due; the gift, then a second tap on
  // its button, which is not ready again yet (a toast says so).
  run.Shot("home_upgrades_gold");
  if (run.TapHome("btCountDown") && run.Opens(UIKey::GIFT)) {
    run.Seconds(0.5f);
    run.Shot("gift_popup");
    run.Tap(In(Shown(UIKey::GIFT), "btClaim"), "ui_bonusgift/btClaim");
  }
  run.Home();
  run.TapHome("btCountDown");
  run.Seconds(0.4f);
  run.Shot("toast");
  run.Seconds(2.5f);
  // Settings, missions, shop and its tabs, each closed with the back key.
  struct Visit {
    const char* button;
    const char* key;
    const char* shot;
  } visits[] = {{"btSetting", UIKey::SETTING, "settings"},
                {"btMission", UIKey::MISSION, "missions"},
                {"btShopSkin", UIKey::SHOP, "shop_skins"}};
  for (const Visit& v : visits) {
    run.Home(5.f);
    if (!run.TapHome(v.button) || !run.Opens(v.key)) continue;
    run.Seconds(0.5f);
    run.Shot(v.shot);
    if (std::string(v.key) == UIKey::SHOP)
      for (const char* tab : {"toggleHammer", "toggleSword", "toggleGlove"}) {
        run.Tap(In(Shown(v.key), tab), tab);
        run.Seconds(0.2f);
        run.Shot(std::string("shop_") + (tab + 6));
      }
    run.Back();
  }
  // Gold spent on upgrades until none is affordable: the rows offer videos instead.
  run.Home(5.f);
  HomeManager* home = HomeManager::Instance.get();
  std::set<HomeManager::UpgradeRow*> refused;  // a gold price above the balance ("Not enough GOLD")
  for (int taps = 0; taps < 80 && home; ++taps) {
    HomeManager::UpgradeRow* next = nullptr;
    for (auto* row : {&home->rowAtk, &home->rowSpeed, &home->rowCrit, &home->rowHp})
      if (!refused.count(row) && row->bt && row->objGold && row->objGold->activeInHierarchy() && row->bt->IsInteractable())
        next = row;
    if (!next) break;
    const double gold = GameData::userData.gold;
    run.Tap(next->bt->gameObject(), "an upgrade row");
    run.Seconds(0.3f);
    if (GameData::userData.gold >= gold) refused.insert(next);
  }
  run.Seconds(2.5f);  // the last toast goes
  run.Seconds(0.5f);
  run.Shot("home_upgrades_video");

  // A battle won by the bot, pictured when a telegraph and a projectile are both on screen,
  // at the power-up offer, with the taken power-up's sign, and at the end screen.
  AutoplayBot bot;
  bot.policy.buyUpgrades = bot.policy.claimRewards = false;
  bot.policy.weapon = -1;  // "no thanks": a random weapon
  BattleSense sense;
  bool tookBattle = false, tookOffer = false, tookPowerUp = false;
  run.TapHome("btPlay");
  if (run.Opens(UIKey::PREPARE_BATTLE)) {
    run.Seconds(0.5f);
    run.Shot("weapon_choice");
  }
  for (int i = 0; i < 60 * 240 && !Shown(UIKey::ENDGAME); ++i) {
    if (!tookOffer && Shown(UIKey::POWERUP)) {
      run.Seconds(0.5f);
      run.Shot("powerup_offer");
      tookOffer = true;
    }
    if (!tookPowerUp && home && home->txtPowerUps && home->txtPowerUps->gameObject()->activeInHierarchy() &&
        !home->txtPowerUps->text.empty() && !UIManager::Instance()->TopUI()) {
      run.Seconds(0.5f);
      run.Shot("battle_powerup");
      tookPowerUp = true;
    }
    if (!tookBattle && GamePlayController::_state == GameState::PLAYING && sense.Read() && sense.areaCount() > 0 &&
        !eng.FindObjectsOfType<MonsterBullet>().empty()) {
      run.Shot("battle");
      tookBattle = true;
    }
    bot.Frame();
    run.Frames(1);
  }
  if (!tookBattle) engine::log::Warn("shots: no telegraph with a projectile in flight came");
  if (!tookOffer) engine::log::Warn("shots: no power-up offer came in the battle");
  if (!tookPowerUp) engine::log::Warn("shots: no power-up was taken in the battle");
  if (run.Opens(UIKey::ENDGAME, 1.f)) {
    run.Seconds(1.7f);
    run.Shot("end_win");
  }
  // The next battle lost on purpose: the revive offer declined, then the end screen.
  bot.policy.fight = false;
  bot.policy.takeRevive = false;
  bot.policy.takePowerUps = false;
  bool tookRevive = false;
  for (int i = 0; i < 60 * 300; ++i) {
    if (!tookRevive && Shown(UIKey::REVIVE)) {
      run.Seconds(0.5f);
      run.Shot("revive");
      tookRevive = true;
    }
    if (tookRevive && Shown(UIKey::ENDGAME)) break;
    bot.Frame();
    run.Frames(1);
  }
  if (!tookRevive) run.Missing("the revive offer never came");
  if (run.Opens(UIKey::ENDGAME, 1.f)) {
    run.Seconds(0.8f);
    run.Shot("end_loss");
  }
  return run.failures == 0 ? 0 : 1;
}
}  // namespace

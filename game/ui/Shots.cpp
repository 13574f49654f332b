/*
 * Drives the game through a fixed script and saves a numbered picture at each stop. ShotRun
 * advances the game frame by frame, sends taps to named widgets and counts failures. RunShots
 * first waits for the home screen, then sets up player data for each picture, opens the screen,
 * lets it settle and captures it. The order matters, since later steps rely on the screen and data
 * left by earlier ones. The battle part is played by the bot, and the result screens are loaded
 * directly.
 */
#include "game/ui/Shots.h"

#include <filesystem>
#include <fmt/format.h>

#include "engine/io/DateTime.h"
#include "engine/io/Log.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/audio/SoundController.h"
#include "game/battle/GamePlayController.h"
#include "game/bot/AutoplayBot.h"
#include "game/bot/BattleSense.h"
#include "game/monsters/MonsterBullet.h"
#include "game/core/GameData.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIEndgame.h"
#include "game/ui/UIKey.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShopSkin.h"

namespace {

// Holds the state of one run; the window is borrowed and must outlive it.
struct ShotRun {
  std::string dir;
  engine::render::Window& window;
  int index = 0;
  // Counts unwritten pictures and widgets that were not found. Any count above zero makes RunShots
  // return 1.
  int failures = 0;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The fixed step makes 60 frames equal one second of game time, however long they take to
      // compute.
      engine::Engine::Instance().Tick(1.f / 60.f);
      window.Present();
    }
  }
  // The fraction of a frame is dropped: 0.5 seconds gives 30 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f)); }
  void Shot(const std::string& name) {
    // Two more frames let changes made just before the call reach the picture.
    Frames(2);
    // The index rises before use and is padded to two digits, so the first picture is
    // 01_splash.png and files sort in visiting order. A failed write still uses up its number.
    std::string path = fmt::format("{}/{:02d}_{}.png", dir, ++index, name);
    if (!window.Screenshot(path)) {
      engine::log::Errorf("shots: could not write {}", path);
      ++failures;
    } else {
      engine::log::Infof("shots: {}", path);
    }
  }
  void Tap(const std::string& widget) {
    engine::GameObject* go = engine::GameObject::Find(widget);
    if (!go) {
      engine::log::Errorf("shots: no widget {}", widget);
      ++failures;
      return;
    }
    // The tap lands on the centre of the widget as currently laid out, converted from canvas to
    // screen coordinates.
    glm::vec2 px = engine::ui::Canvas::CanvasToScreen(engine::ui::WorldFrameOf(go).CanvasRect().center());
    // Press and release go into separate frames, so the interface handles the press before the
    // release arrives.
    engine::Input::PushPointer({engine::PointerPhase::Down, px, 0});
    Frames(1);
    engine::Input::PushPointer({engine::PointerPhase::Up, px, 0});
    Frames(1);
  }
  void CloseTop() {
    // With no screen open, only the wait remains.
    if (BaseUI* ui = UIManager::Instance()->TopUI()) ui->Close();
    Seconds(0.5f);
  }
};

}  // namespace

int RunShots(const std::string& dir, engine::render::Window& window) {
  std::filesystem::create_directories(dir);
  ShotRun run{dir, window};
  auto& eng = engine::Engine::Instance();
  // Battle code expects the sound manager of the splash scene.
  if (!SoundController::Instance()) {
    auto* go = engine::GameObject::Create("SoundController");
    go->AddComponent<SoundController>();
    engine::GameObject::DontDestroyOnLoad(go);
  }
  run.Seconds(1.f);
  run.Shot("splash");
  // Waits at most 600 frames, ten seconds of game time, until the Game scene is active and
  // HomeManager exists.
  for (int i = 0; i < 60 * 10 && !(eng.activeSceneName() == "Game" && HomeManager::Instance); ++i) run.Frames(1);
  // Everything after this uses the home screen, so the run ends here without it.
  if (!HomeManager::Instance) {
    engine::log::Error("shots: the home screen never appeared");
    return 1;
  }
  auto* ui = UIManager::Instance();
  HomeManager* home = HomeManager::Instance.get();
  run.Seconds(1.5f);
  // Upgrade rows: gold to spare (gold icons), then none (video badges).
  GameData::userData.gold = 250000;
  GameData::userData.levelCampaginComplete = 2;
  home->UpdateUIGold();
  home->OnEnable();
  run.Shot("home_upgrades_gold");
  GameData::userData.gold = 0;
  home->UpdateUIGold();
  run.Shot("home_upgrades_video");
  // Gift: the last one long ago.
  GameData::userData.lastTimeReceiveRewardBonus = engine::DateTime::Now().AddSeconds(-9 * 3600.0);
  home->SetInfoRewardBonus();
  run.Seconds(0.3f);
  run.Shot("home_gift_ready");
  run.Tap("btCountDown");
  run.Seconds(0.5f);
  run.Shot("gift_popup");
  run.CloseTop();
  GameData::userData.lastTimeReceiveRewardBonus = engine::DateTime::Now().AddSeconds(-3 * 3600.0);
  home->SetInfoRewardBonus();
  // Settings, missions, shop tabs.
  run.Tap("btSetting");
  run.Seconds(0.5f);
  run.Shot("settings");
  run.CloseTop();
  run.Tap("btMission");
  run.Seconds(0.5f);
  run.Shot("missions");
  run.CloseTop();
  run.Tap("btShopSkin");
  run.Seconds(0.5f);
  run.Shot("shop_skins");
  for (const char* tab : {"toggleHammer", "toggleSword", "toggleGlove"}) {
    run.Tap(tab);
    run.Seconds(0.2f);
    // Skipping six characters removes "toggle", so "toggleHammer" is saved as shop_Hammer.
    run.Shot(std::string("shop_") + (tab + 6));
  }
  run.CloseTop();
  // Toast and notice.
  ui->ShowToastMessage("Please check network!");
  run.Seconds(0.4f);
  run.Shot("toast");
  ui->ShowNotice("Watch a video to unlock this item?", false, PopupNoticeType::YesNo, true, "NOTICE", "YES", "NO");
  run.Seconds(0.5f);
  run.Shot("notice");
  run.Tap("btnNo");
  run.Seconds(0.5f);
  // Weapon choice at a stage with shooters, then the bot fights until a telegraph and a
  // projectile are both on screen.
  GameData::userData.levelCampaginComplete = 7;
  // Raised upgrade levels for attack and health go with the later stage. OnEnable then makes the
  // home screen take up the new data.
  GameData::userData.levelAtkDamage = GameData::userData.levelHp = 9;
  home->OnEnable();
  run.Tap("btPlay");
  run.Seconds(0.5f);
  run.Shot("weapon_choice");
  run.Tap("btNothanks");
  AutoplayBot bot;
  // The bot is told not to take power-ups; the offer is opened by the script later, for its own
  // picture.
  bot.policy.takePowerUps = false;
  BattleSense sense;
  bool caught = false;
  // Allows up to 5400 frames, 90 seconds of game time. The bot acts before each frame, and the
  // senses are read after it.
  for (int i = 0; i < 60 * 90 && !caught; ++i) {
    bot.Frame();
    run.Frames(1);
    caught = sense.Read() && sense.areaCount() > 0 && !eng.FindObjectsOfType<MonsterBullet>().empty();
  }
  // Running out of time is only a warning: the battle picture is still taken and failures stays
  // unchanged.
  if (!caught) engine::log::Warn("shots: no telegraph with a projectile in flight; the battle picture is plain");
  // Clears the input the bot left behind, so it does not carry over into the scripted taps.
  engine::Input::Reset();
  run.Shot("battle");
  home->ShowInGamePowerUP();
  run.Seconds(0.5f);
  run.Shot("powerup_offer");
  run.Tap("btNo");
  run.Seconds(0.5f);
  ui->LoadUI(UIKey::REVIVE, false);
  run.Seconds(0.5f);
  run.Shot("revive");
  if (auto* r = ui->TopUI()) {
    // Shown only for the picture: drop it without answering the battle.
    engine::GameObject::Destroy(r->gameObject());
  }
  run.Frames(2);
  for (bool win : {true, false}) {
    auto* end = ui->LoadUI<UIEndgame>(UIKey::ENDGAME, false);
    if (end) end->SetGoldBonus(win, GameData::GetGoldBonusStage());
    // The win screen gets 102 frames and the loss screen 48 before the picture.
    run.Seconds(win ? 1.7f : 0.8f);
    run.Shot(win ? "end_win" : "end_loss");
    if (end) engine::GameObject::Destroy(end->gameObject());
    run.Frames(2);
  }
  // Puts game time back to normal speed, whatever the visited screens set it to.
  engine::Time::timeScale = 1.f;
  return run.failures == 0 ? 0 : 1;
}

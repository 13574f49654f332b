#pragma once
// The whole game booted headless into a fresh save folder and played through engine::Input
// only: pointer presses, drags and releases at the screen positions of what is drawn, and
// keys. Checks read the interface tree, the saved record and the screens that are open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/battle/GamePlayController.h"
#include "game/core/GameData.h"
#include "game/hero/HandAction.h"
#include "game/hero/Hero.h"
#include "game/services/DesktopAdNetwork.h"
#include "game/services/RemoteConfig.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/TestBoot.h"

struct FlowWorld : ::testing::Test {
  std::string saveDir;
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    saveDir = (std::filesystem::temp_directory_path() /
               ("ts_flows_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
    std::filesystem::remove_all(saveDir);
    engine::Input::Reset();
    Vantor::DesktopAdNetwork::settings = Vantor::AdNetworkSettings();
  }
  void TearDown() override {
    Shutdown();
    engine::Input::Reset();
    RemoteConfig::CONFIG = RemoteConfig();
    std::filesystem::remove_all(saveDir);
  }
  // A player who has completed this many stages (the save is written before the game
  // starts, as a returning player's would be there).
  void BootGame(int completedStages = 0, int seed = 4242) {
    GameData::userData = UserData();
    if (completedStages > 0) {
      std::filesystem::create_directories(saveDir);
      auto& store = engine::SettingsStore::Main();
      ASSERT_TRUE(store.Open(saveDir + "/settings.db"));
      UserData u;
      u.levelCampaginComplete = completedStages;
      store.SetString(GameData::DATA_USER_KEY, u.ToJsonText());
      ASSERT_TRUE(store.Save());
      store.Close();
    }
    BootConfig c = TestBootConfig(saveDir, seed, "TS_FLOWS_TRACE", "debug");
    c.settings["adsRewardedSeconds"] = "1";  // a short video, closed by its X
    std::string error;
    ASSERT_TRUE(Boot(c, error)) << error;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(kDt);
  }
  static void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
  // Frames of real time (an ad's modal frames stop the game's clocks, not this one).
  template <class F>
  static bool RunUntil(F&& done, double seconds) {
    for (double t = 0.0; t < seconds; t += kDt) {
      if (done()) return true;
      engine::Engine::Instance().Tick(kDt);
    }
    return done();
  }

  // Pointer events as the window delivers them (window pixels, origin bottom-left).
  static void Press(glm::vec2 px) { engine::Input::PushPointer({engine::PointerPhase::Down, px, 0}); }
  static void Move(glm::vec2 px) { engine::Input::PushPointer({engine::PointerPhase::Drag, px, 0}); }
  static void Release(glm::vec2 px) { engine::Input::PushPointer({engine::PointerPhase::Up, px, 0}); }
  static void Tap(glm::vec2 px) {
    Press(px);
    Frames(1);
    Release(px);
    Frames(1);
  }
  static void Key(engine::Key k) {
    engine::Input::PushKey({k, true});
    Frames(1);
    engine::Input::PushKey({k, false});
    Frames(1);
  }
  static void Swipe(glm::vec2 from, glm::vec2 by) {
    Press(from);
    Frames(1);
    Move(from + by * 0.5f);
    Frames(1);
    Move(from + by);
    Frames(1);
    Release(from + by);
    Frames(1);
  }

  // Where a widget is drawn: the centre of its rectangle, in window pixels.
  static glm::vec2 Centre(engine::GameObject* go) {
    engine::ui::Rect r = engine::ui::WorldFrameOf(go).CanvasRect();
    return engine::ui::Canvas::CanvasToScreen(r.center());
  }
  static engine::GameObject* Screen(const std::string& key) {
    engine::GameObject* g = engine::GameObject::Find(key);
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  static engine::GameObject* Widget(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    auto* t = root->transform()->FindDeep(name);
    return t ? t->gameObject() : nullptr;
  }
  static engine::GameObject* HomeWidget(const std::string& name) {
    HomeManager* home = HomeManager::Instance.get();
    return home ? Widget(home->gameObject(), name) : nullptr;
  }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static glm::vec2 ScreenCentre() {
    return {engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.5f};
  }
  static Hero* TheHero() { return engine::Engine::Instance().FindObjectOfType<Hero>(); }
  static bool AdShowing() {
    auto* n = Vantor::DesktopAdNetwork::Existing();
    return n && n->showing();
  }
  // The sponsor card's close button (top right, as drawn by the desktop network).
  static glm::vec2 AdCloseButton() {
    float w = static_cast<float>(engine::Input::screenWidth()), h = static_cast<float>(engine::Input::screenHeight());
    float size = std::max(48.f, w * 0.11f);
    return {w - size * 0.5f - w * 0.04f, h - size * 0.5f - w * 0.04f};
  }

  // The home screen of the game scene, ready for a tap on PLAY.
  void ToHome() {
    ASSERT_TRUE(RunUntil(
        [] {
          auto* play = HomeWidget("btPlay");
          if (engine::Engine::Instance().activeSceneName() != "Game" || !GameData::Exists() || !Shown(play)) return false;
          // PLAY answers a second after the home screen appears.
          if (!play->GetComponent<engine::ui::Button>()->isActiveAndEnabled()) return false;
          // The fade into the scene holds the input shield up until it clears.
          UIManager* ui = UIManager::Instance();
          return !ui->isFading && !(ui->shieldUI && ui->shieldUI->activeInHierarchy());
        },
        20.0))
        << "no home screen";
    Seconds(0.5f);  // the lobby's entrance animations settle
  }
  // From the home screen into the next battle of the save, through PLAY and the weapon
  // choice (the free gloves in the first battle, "no thanks" later).
  void StartBattle() {
    ToHome();
    if (HasFatalFailure()) return;
    const int stage = GameData::userData.levelCampaginComplete + 1;
    Tap(Centre(HomeWidget("btPlay")));
    ASSERT_TRUE(RunUntil([] { return Screen("ui_prepare_battle") != nullptr; }, 3.0)) << "no weapon choice";
    Seconds(0.5f);
    Tap(Centre(Widget(Screen("ui_prepare_battle"), stage == 1 ? "btUsePunch" : "btNothanks")));
    ASSERT_TRUE(RunUntil(
        [] {
          HandAction* pad = HandAction::instance.get();
          // ... and the weapon choice has played its close and left the screen.
          return GamePlayController::_state == GameState::PLAYING && TheHero() && pad && pad->isEnable &&
                 !Screen("ui_prepare_battle");
        },
        5.0))
        << "the battle did not start";
  }

  // Counts the gestures the pad publishes from now on.
  struct Gestures {
    std::vector<HandAction::HAction> seen;
    int Count(HandAction::HAction a) const {
      int n = 0;
      for (auto g : seen) n += g == a;
      return n;
    }
  };
  static std::shared_ptr<Gestures> WatchPad() {
    auto g = std::make_shared<Gestures>();
    HandAction::instance->OnHandActionCallback.AddListener([g](HandAction::HAction a) { g->seen.push_back(a); });
    return g;
  }
  // Counts the clicks of every button that exists now.
  struct ClickLog {
    std::vector<std::string> clicks;
  };
  static std::shared_ptr<ClickLog> WatchButtons() {
    auto log = std::make_shared<ClickLog>();
    for (auto* b : engine::Engine::Instance().FindObjectsOfType<engine::ui::Button>(true)) {
      std::string name = b->gameObject()->name();
      b->onClick.AddListener([log, name] { log->clicks.push_back(name); });
    }
    return log;
  }
};

#pragma once
// A headless world with the screen manager of the splash scene and the home screen of the
// game scene, driven through pointer events like a player's taps.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Registry.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/services/RemoteConfig.h"
#include "game/ui/UIManager.h"
#include "game/services/Ads.h"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    engine::Engine::Instance().Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(540, 960);
    engine::Resources::SetRoots({std::string(TS_SOURCE_DIR) + "/data", std::string(TS_BINARY_DIR) + "/data"});
    engine::ui::UISystem::Install();
    engine::ui::UISystem::Instance().ResetPointers();
    GameData::isDeverloper = false;
    // The data hub loads the stored record when it starts; the test's record comes after.
    GameData::Reset();
    GameData::Instance();
    Frames(1);
    GameData::userData = UserData();
    GameData::staticData().LoadDataStatic();
    // Closing the end screen reloads "Game": an empty scene here.
    if (!engine::Engine::Instance().HasScene("Game")) engine::Engine::Instance().RegisterScene("Game", [] {});
    UIManager::Reset();
    manager = engine::Prefab::Instantiate("Scenes/Splash/UIManager")->GetComponent<UIManager>();
    manager->ads = &ads;
  }
  void TearDown() override {
    engine::Engine::Instance().Reset();
    UIManager::Reset();
    RemoteConfig::CONFIG = RemoteConfig();
    engine::Time::timeScale = 1.f;
  }

  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(dt);
  }
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  // A player's tap on the centre of the named widget (the topmost object there gets it).
  static bool Tap(engine::GameObject* root, const std::string& widget) {
    auto* t = root->transform()->FindDeep(widget);
    if (!t) {
      ADD_FAILURE() << "no widget " << widget;
      return false;
    }
    engine::ui::Rect r = engine::ui::WorldFrameOf(t->gameObject()).CanvasRect();
    glm::vec2 px = engine::ui::Canvas::CanvasToScreen(r.center());
    engine::Input::PushPointer({engine::PointerPhase::Down, px, 0});
    Frames(1);
    engine::Input::PushPointer({engine::PointerPhase::Up, px, 0});
    Frames(1);
    return true;
  }
  static engine::ui::Text* TextOf(engine::GameObject* root, const std::string& name) {
    auto* t = root->transform()->FindDeep(name);
    return t ? t->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
  }
  static bool Shown(engine::GameObject* root, const std::string& name) {
    auto* t = root->transform()->FindDeep(name);
    return t && t->gameObject()->activeInHierarchy();
  }
  // Rewarded videos answer `watched`; records the placements asked for.
  void Videos(bool watched) {
    ads.rewarded = [this, watched](Ads::RewardCallback cb, const std::string& p) {
      placements.push_back(p);
      if (cb) cb(watched);
    };
  }

  // The game's ads until a test scripts an answer.
  struct ScriptedAds : Ads {
    std::function<void(RewardCallback, const std::string& placement)> rewarded;
    std::function<bool(ClosedCallback, const std::string& placement)> interstitial;
    void ShowRewarded(RewardCallback cb, int mode, int level, const std::string& p) override {
      if (rewarded) rewarded(std::move(cb), p);
      else Ads::ShowRewarded(std::move(cb), mode, level, p);
    }
    bool ShowInterstitial(ClosedCallback cb, int mode, int level, const std::string& p) override {
      return interstitial ? interstitial(std::move(cb), p) : Ads::ShowInterstitial(std::move(cb), mode, level, p);
    }
  };
  ScriptedAds ads;
  UIManager* manager = nullptr;
  std::vector<std::string> placements;
};

// The back key (Escape, Android's back) closes the screen on top; P pauses the battle.
#include "FlowWorld.h"

namespace {
bool Closed(const std::string& key) {
  return FlowWorld::RunUntil([&] { return FlowWorld::Screen(key) == nullptr; }, 2.0);
}
}  // namespace

TEST_F(FlowWorld, BackClosesEachBackableScreenInTurnAndTheLobbyStays) {
  BootGame();
  ToHome();
  ASSERT_FALSE(HasFatalFailure());
  const std::pair<const char*, const char*> screens[] = {
      {"btSetting", "ui_setting"}, {"btMission", "ui_mission"}, {"btShopSkin", "ui_shop_skin"}};
  for (auto [button, key] : screens) {
    SCOPED_TRACE(key);
    Tap(Centre(HomeWidget(button)));
    ASSERT_TRUE(RunUntil([&] { return Screen(key) != nullptr; }, 2.0));
    Seconds(0.5f);
    Key(engine::Key::Back);
    EXPECT_TRUE(Closed(key)) << key << " stayed open";
    EXPECT_TRUE(Shown(HomeWidget("objLobby")));
  }
  // The weapon choice: back returns to the lobby, no battle starts.
  Tap(Centre(HomeWidget("btPlay")));
  ASSERT_TRUE(RunUntil([] { return Screen("ui_prepare_battle") != nullptr; }, 2.0));
  Seconds(0.5f);
  Key(engine::Key::Back);
  EXPECT_TRUE(Closed("ui_prepare_battle"));
  EXPECT_TRUE(Shown(HomeWidget("objLobby"))) << "back from the weapon choice left the lobby hidden";
  EXPECT_NE(GamePlayController::_state, GameState::PLAYING);
  // With nothing open, back does nothing.
  Key(engine::Key::Back);
  Seconds(0.5f);
  EXPECT_TRUE(Shown(HomeWidget("objLobby")));
  EXPECT_EQ(UIManager::Instance()->TopUI(), nullptr);
}

TEST_F(FlowWorld, PPausesTheBattleAndClosingThePauseScreenResumesIt) {
  BootGame(1);  // stage 2: power-up offers, and no interstitial yet on the pause button
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
  RemoteConfig::CONFIG.enableInGameInter = false;
  Key(engine::Key::Pause);
  ASSERT_NE(Screen("ui_setting"), nullptr) << "P did not pause";
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.f);
  Seconds(0.5f);
  Key(engine::Key::Back);
  EXPECT_TRUE(Closed("ui_setting"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
  // P again pauses, and P on the pause screen resumes.
  Key(engine::Key::Pause);
  ASSERT_NE(Screen("ui_setting"), nullptr);
  Seconds(0.5f);
  Key(engine::Key::Pause);
  EXPECT_TRUE(Closed("ui_setting"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);

  // A power-up offer: back declines it and the battle goes on.
  RemoteConfig::CONFIG.maxTimeShowBonus = 0.f;
  GamePlayController::instance->CheckShowBonusPowerUp();
  ASSERT_TRUE(RunUntil([] { return Screen("ui_powerup") != nullptr; }, 3.0));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.f);
  Seconds(0.5f);
  Key(engine::Key::Back);
  EXPECT_TRUE(Closed("ui_powerup"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f) << "back from the offer left the battle paused";
}

// The window losing focus, or the app going to the background, pauses a running battle as
// the pause button does; in the lobby it opens nothing, and scripted runs may switch it off.
TEST_F(FlowWorld, LosingFocusOrGoingToTheBackgroundPausesTheBattle) {
  BootGame(1);
  ToHome();
  ASSERT_FALSE(HasFatalFailure());
  auto& eng = engine::Engine::Instance();
  eng.SendApplicationFocus(false);
  Seconds(0.3f);
  eng.SendApplicationFocus(true);
  EXPECT_EQ(UIManager::Instance()->TopUI(), nullptr) << "focus loss in the lobby opened a screen";
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
  RemoteConfig::CONFIG.enableInGameInter = false;
  struct Case {
    const char* name;
    bool focusLoss;  // else the app goes to the background
    bool pauseOnFocusLoss;
  } cases[] = {{"focus lost", true, true}, {"background", false, true}, {"focus lost, switched off", true, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    HomeManager::pauseOnFocusLoss = c.pauseOnFocusLoss;
    if (c.focusLoss) eng.SendApplicationFocus(false);
    else eng.SendApplicationPause(true);
    Frames(2);
    if (c.focusLoss) eng.SendApplicationFocus(true);
    else eng.SendApplicationPause(false);
    Frames(1);
    if (!c.pauseOnFocusLoss) {
      EXPECT_EQ(Screen("ui_setting"), nullptr);
      EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
      continue;
    }
    ASSERT_NE(Screen("ui_setting"), nullptr) << "the battle ran on without its player";
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.f);
    // Losing focus again on the pause screen leaves it open.
    eng.SendApplicationFocus(false);
    Seconds(0.5f);
    eng.SendApplicationFocus(true);
    EXPECT_NE(Screen("ui_setting"), nullptr);
    Key(engine::Key::Back);
    EXPECT_TRUE(Closed("ui_setting"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
  }
  HomeManager::pauseOnFocusLoss = true;
}

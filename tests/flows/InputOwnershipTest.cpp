// A full-screen ad owns every touch; a finger already down when a screen opens clicks nothing.
#include "FlowWorld.h"
#include "game/ui/UIEndgame.h"

namespace {
// The battle's pause and power-up offers kept out of the way of these flows.
void QuietBattle() {
  RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
  RemoteConfig::CONFIG.enableInGameInter = false;
}
}  // namespace

// A fallen hero, the revive declined: the end screen of a loss.
static UIEndgame* LoseToTheEndScreen(FlowWorld& w) {
  Hero* hero = w.TheHero();
  hero->data->hp = 1.f;  // the next blow is lethal
  if (!w.RunUntil([] { return FlowWorld::Screen("ui_revive") != nullptr; }, 90.0)) return nullptr;
  w.Seconds(0.6f);
  w.Tap(w.Centre(w.Widget(w.Screen("ui_revive"), "btNo")));
  if (!w.RunUntil([] { return FlowWorld::Screen("ui_endgame") != nullptr; }, 3.0)) return nullptr;
  w.Seconds(0.6f);
  return w.Screen("ui_endgame")->GetComponent<UIEndgame>();
}

TEST_F(FlowWorld, TapsOnTheClaimVideoNeverReachNoThanksBelowIt) {
  BootGame(2);
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  QuietBattle();
  UIEndgame* end = LoseToTheEndScreen(*this);
  ASSERT_NE(end, nullptr);
  const glm::vec2 noThanks = Centre(end->btNo->gameObject());
  const double goldBefore = GameData::userData.gold;
  auto clicks = WatchButtons();

  Tap(Centre(end->btWatchVideo->gameObject()));
  ASSERT_TRUE(AdShowing());
  clicks->clicks.clear();
  // The player taps where NO THANKS lies under the video, before and after its reward.
  Tap(noThanks);
  Seconds(1.2f);
  Tap(noThanks);
  EXPECT_TRUE(clicks->clicks.empty()) << "a tap under the video clicked " << clicks->clicks.front();
  EXPECT_FALSE(end->isClicked);
  Tap(AdCloseButton());
  ASSERT_FALSE(AdShowing());
  Frames(2);
  // The multiplied reward, once; never the plain one.
  EXPECT_TRUE(end->isClicked);
  EXPECT_GE(end->goldBonus, 2.f * end->goldDefault);
  EXPECT_DOUBLE_EQ(GameData::userData.gold - goldBefore, end->goldBonus);
  EXPECT_TRUE(clicks->clicks.empty()) << "closing the video clicked " << clicks->clicks.front();
}

TEST_F(FlowWorld, AnInterstitialOverTheBattleTakesEveryTouchAndItsCloseButtonPausesNothing) {
  BootGame(4);
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  QuietBattle();
  // The timed in-battle interstitial, soon.
  RemoteConfig::CONFIG.enableInGameInter = true;
  RemoteConfig::CONFIG.minLevelInGameInter = 1;
  RemoteConfig::CONFIG.maxTimeInGameInter = 1.5f;
  auto gestures = WatchPad();
  // A finger holds the attack when the ad comes up, and lets go under it.
  const glm::vec2 pad = ScreenCentre() - glm::vec2(0.f, engine::Input::screenHeight() * 0.25f);
  Press(pad);
  ASSERT_TRUE(RunUntil([] { return AdShowing(); }, 5.0));
  auto clicks = WatchButtons();
  Release(pad);
  Frames(2);
  // Taps on every control drawn under the card, and a press on the pause button held
  // through the close.
  std::vector<glm::vec2> controls;
  for (auto* b : engine::Engine::Instance().FindObjectsOfType<engine::ui::Button>())
    controls.push_back(Centre(b->gameObject()));
  ASSERT_FALSE(controls.empty());
  for (glm::vec2 c : controls) Tap(c);
  const glm::vec2 pause = Centre(HomeWidget("btPasue"));
  Seconds(2.2f);  // the interstitial may be closed now
  // Its X lies over the pause button.
  Tap(AdCloseButton());
  ASSERT_FALSE(AdShowing());
  const size_t heldClicks = gestures->seen.size();
  Press(pause);
  Seconds(1.f);
  EXPECT_TRUE(clicks->clicks.empty()) << "a touch on the ad clicked " << clicks->clicks.front();
  EXPECT_EQ(Screen("ui_setting"), nullptr) << "closing the ad paused the battle";
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
  // The hold begun before the ad streams no Click after it.
  EXPECT_EQ(gestures->seen.size(), heldClicks) << "the hold stream outlived the ad";
  // A new press works as ever.
  Release(pause);
  Frames(2);
  EXPECT_NE(Screen("ui_setting"), nullptr);
}

TEST_F(FlowWorld, FingersAlreadyDownWhenAScreenOpensClickNothingOnIt) {
  BootGame(2);
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  QuietBattle();
  Hero* hero = TheHero();
  hero->data->hp = 1.f;
  // Fingers rest all over the battle screen as the hero falls.
  const int w = engine::Input::screenWidth(), h = engine::Input::screenHeight();
  std::vector<std::pair<int, glm::vec2>> fingers;
  int id = 1;
  for (int y = 1; y < 10; ++y)
    for (int x = 1; x < 6; ++x) fingers.push_back({id++, {w * x / 6.f, h * y / 10.f}});
  for (auto& [fid, at] : fingers) engine::Input::PushPointer({engine::PointerPhase::Down, at, fid});
  Frames(1);
  ASSERT_TRUE(RunUntil([] { return Screen("ui_revive") != nullptr; }, 90.0));
  Seconds(0.6f);
  auto clicks = WatchButtons();
  for (auto& [fid, at] : fingers) engine::Input::PushPointer({engine::PointerPhase::Up, at, fid});
  Frames(2);
  EXPECT_TRUE(clicks->clicks.empty()) << "a finger already down clicked " << clicks->clicks.front();
  EXPECT_NE(Screen("ui_revive"), nullptr);
  EXPECT_FALSE(AdShowing());

  // Fingers down on the revive offer as it is declined: the end screen opens under them.
  for (auto& [fid, at] : fingers) engine::Input::PushPointer({engine::PointerPhase::Down, at, fid});
  Frames(1);
  Tap(Centre(Widget(Screen("ui_revive"), "btNo")));
  ASSERT_TRUE(RunUntil([] { return Screen("ui_endgame") != nullptr; }, 3.0));
  Seconds(0.6f);
  clicks = WatchButtons();
  for (auto& [fid, at] : fingers) engine::Input::PushPointer({engine::PointerPhase::Up, at, fid});
  Frames(2);
  EXPECT_TRUE(clicks->clicks.empty()) << "a finger already down clicked " << clicks->clicks.front();
  EXPECT_FALSE(AdShowing()) << "a finger already down started the video";
}

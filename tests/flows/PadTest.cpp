// The battle pad through the pointer: hint panels let touches through, and every press
// length is a Click or the hold stream.
#include "FlowWorld.h"

namespace {
glm::vec2 PadPoint() { return {engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.2f}; }
}  // namespace

// A swipe and a tap that start on a hint panel reach the pad.
static void SwipeAndTapOn(FlowWorld& w, const std::string& panel) {
  SCOPED_TRACE(panel);
  engine::GameObject* p = w.HomeWidget(panel);
  ASSERT_TRUE(w.Shown(p)) << panel << " is not shown";
  const glm::vec2 at = w.Centre(p);
  auto g = w.WatchPad();
  w.Swipe(at, {engine::Input::screenWidth() * 0.2f, 0.f});
  w.Seconds(0.5f);
  EXPECT_EQ(g->Count(HandAction::HAction::Right), 1) << "a swipe on " << panel << " was dropped";
  w.Tap(at);
  EXPECT_GE(g->Count(HandAction::HAction::Click), 1) << "a tap on " << panel << " was dropped";
}

TEST_F(FlowWorld, TouchesThatStartOnAHintPanelReachThePad) {
  // The first battle shows the attack hint, then the move hint; the start hint comes with
  // every later battle.
  BootGame();
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
  SwipeAndTapOn(*this, "objTutAttack");
  // Tapping clears the first turn (the hero dashes in and strikes); the move hint follows.
  ASSERT_TRUE(RunUntil(
      [] {
        if (Shown(HomeWidget("objTutMove"))) return true;
        Tap(PadPoint());
        Frames(8);
        return false;
      },
      120.0))
      << "the move hint never came";
  SwipeAndTapOn(*this, "objTutMove");
}

TEST_F(FlowWorld, TheStartHintOfALaterBattleLetsTouchesThrough) {
  BootGame(3);
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
  SwipeAndTapOn(*this, "objTutStartGame");
}

TEST_F(FlowWorld, EveryPressLengthIsAClickOrTheHoldStream) {
  BootGame(3);
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
  RemoteConfig::CONFIG.enableInGameInter = false;
  HandAction* pad = HandAction::instance.get();
  // The pad as authored: a Click window shorter than the hold delay.
  ASSERT_LT(pad->maxTimeClick, pad->timeFirstHold);
  struct Case {
    float seconds;
    int minClicks, maxClicks;
  };
  const float hold = pad->timeFirstHold, per = pad->timePerHold;
  const auto stream = [&](float s) { return 1 + static_cast<int>((s - hold) / per); };
  const Case cases[] = {
      {0.03f, 1, 1}, {0.1f, 1, 1},  {0.2f, 1, 1},  {0.24f, 1, 1}, {0.27f, 1, 1},
      {0.30f, 1, 1}, {0.33f, 1, 1}, {0.5f, stream(0.5f) - 1, stream(0.5f) + 1},
      {1.0f, stream(1.0f) - 1, stream(1.0f) + 1}, {2.0f, stream(2.0f) - 1, stream(2.0f) + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "press of " << c.seconds << " s");
    auto g = WatchPad();
    Press(PadPoint());
    Seconds(c.seconds);
    Release(PadPoint());
    Frames(1);
    const int clicks = g->Count(HandAction::HAction::Click);
    Seconds(0.6f);
    EXPECT_GE(clicks, c.minClicks);
    EXPECT_LE(clicks, c.maxClicks);
    EXPECT_EQ(g->Count(HandAction::HAction::Click), clicks) << "a Click after the release";
    EXPECT_EQ(g->seen.size(), static_cast<size_t>(clicks)) << "a swipe from a still finger";
  }
}

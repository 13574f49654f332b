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

// The first touch of a battle, made the moment the weapon choice is tapped away, while that
// screen still plays its close over the arena and the battle's hint already shows: on the
// hint's frame, on its text, in the lower third, in the middle. The first battle asks for a
// tap (its attack hint drops swipes by design); later ones, the boss of stage 30 among them,
// take a swipe.
TEST_F(FlowWorld, TheFirstTouchOfABattleReachesThePadWhileTheWeaponChoiceCloses) {
  struct Place {
    const char* name;
    glm::vec2 (*at)(engine::GameObject* hint);
  };
  const Place places[] = {
      {"the hint's frame", [](engine::GameObject* hint) {
         engine::ui::Rect r = engine::ui::WorldFrameOf(hint).CanvasRect();
         return engine::ui::Canvas::CanvasToScreen({r.center().x, r.max.y - 6.f});
       }},
      {"the hint's text", [](engine::GameObject* hint) { return Centre(Widget(hint, "head")); }},
      {"the lower third", [](engine::GameObject*) {
         return glm::vec2(engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.3f);
       }},
      {"the middle", [](engine::GameObject*) { return ScreenCentre(); }},
  };
  struct Battle {
    int completed;
    const char* hint;
    bool swipe;
  };
  const Battle battles[] = {{0, "objTutAttack", false}, {5, "objTutStartGame", true}, {29, "objTutStartGame", true}};
  for (const Battle& b : battles) {
    for (const Place& p : places) {
      SCOPED_TRACE(testing::Message() << "stage " << b.completed + 1 << ", " << p.name);
      BootGame(b.completed);
      ToHome();
      ASSERT_FALSE(HasFatalFailure());
      RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
      Tap(Centre(HomeWidget("btPlay")));
      ASSERT_TRUE(RunUntil([] { return Screen("ui_prepare_battle") != nullptr; }, 3.0)) << "no weapon choice";
      Seconds(0.5f);
      Tap(Centre(Widget(Screen("ui_prepare_battle"), b.completed == 0 ? "btUsePunch" : "btNothanks")));
      engine::GameObject* hint = HomeWidget(b.hint);
      ASSERT_TRUE(Shown(hint)) << b.hint << " is not shown as the battle starts";
      ASSERT_TRUE(HandAction::instance && HandAction::instance->isEnable) << "the pad is not armed";
      const bool closing = Screen("ui_prepare_battle") != nullptr;
      auto g = WatchPad();
      const glm::vec2 at = p.at(hint);
      if (b.swipe) {
        Swipe(at, {engine::Input::screenWidth() * 0.2f, 0.f});
        EXPECT_EQ(g->Count(HandAction::HAction::Right), 1) << "the swipe was dropped (weapon choice closing: " << closing << ")";
        Seconds(0.1f);
        EXPECT_FALSE(Shown(HomeWidget("objTutStartGame"))) << "the hero did not move: the start hint stays";
      } else {
        Tap(at);
        EXPECT_EQ(g->Count(HandAction::HAction::Click), 1) << "the tap was dropped (weapon choice closing: " << closing << ")";
        Seconds(0.6f);
        EXPECT_FALSE(Shown(hint)) << "the hero did not go for the monster: the attack hint stays";
      }
      Shutdown();
    }
  }
}

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "game/hero/HandAction.h"
#include "game/hero/HeroBattleLinks.h"

using A = HandAction::HAction;

namespace {

// One pointer event at a time of the touch, in pad units (screen pixels at the reference size).
struct Ev {
  float t;
  char phase;  // 'D' down, 'M' drag, 'U' up
  float x, y;
};
struct Got {
  float t;
  A a;
};

struct PadSettings {
  bool nextBack = true, upDown = true, hold = false, padSwipe = true;
};

struct PadCase {
  const char* name;
  PadSettings s;
  std::vector<Ev> events;
  float until;
  std::vector<Got> want;
};

class PadTest : public ::testing::Test {
 protected:
  // Delayed calls land on frame boundaries, so chained timers drift by up to a frame each.
  static constexpr float kDt = 0.005f;
  void SetUp() override {
    engine::Engine::Instance().Reset();
    engine::Input::SetScreenSize(1080, 1920);
    auto* go = engine::GameObject::Create("Pad");
    pad = go->AddComponent<HandAction>();
    pad->readDeviceInput = false;
    pad->maxRange = 60.f, pad->maxTimeClick = 0.25f, pad->timeFirstHold = 0.35f, pad->timePerHold = 0.2f;
    engine::Engine::Instance().Tick(kDt);  // the pad starts
    pad->OnHandActionCallback.AddListener([this](A a) { got.push_back({now, a}); });
  }
  void TearDown() override {
    HeroBattleLinks::Restore();
    engine::Engine::Instance().Reset();
  }
  void Run(const PadCase& c) {
    pad->allowNextBack = c.s.nextBack;
    pad->allowUpDown = c.s.upDown;
    pad->allowHold = c.s.hold;
    bool swipe = c.s.padSwipe;
    HeroBattleLinks::Get().enablePadSwipe = [swipe] { return swipe; };
    pad->isEnable = true;
    got.clear();
    now = 0.f;
    size_t next = 0;
    while (now <= c.until + 1e-4f) {
      while (next < c.events.size() && c.events[next].t <= now + 1e-4f) {
        const Ev& e = c.events[next++];
        glm::vec2 p(e.x, e.y);
        if (e.phase == 'D') pad->OnPointerDown(p);
        if (e.phase == 'M') pad->OnDrag(p);
        if (e.phase == 'U') pad->OnPointerUp(p);
      }
      engine::Engine::Instance().Tick(kDt);
      now += kDt;
    }
  }
  HandAction* pad = nullptr;
  std::vector<Got> got;
  float now = 0.f;
};

std::string Show(const std::vector<Got>& v) {
  static const char* names[] = {"Up", "Down", "Right", "Left", "Click"};
  std::string s;
  for (auto& g : v) s += std::string(g.a == A::None ? "None" : names[static_cast<int>(g.a)]) + "@" +
                         std::to_string(g.t).substr(0, 5) + " ";
  return s;
}

TEST_F(PadTest, TimedPointerSequences) {
  const PadSettings plain{};
  PadSettings hold;
  hold.hold = true;
  PadSettings clickOnly;
  clickOnly.nextBack = clickOnly.upDown = false;
  PadSettings vertical;
  vertical.nextBack = false;
  PadSettings oneSwipe;
  oneSwipe.padSwipe = false;
  PadSettings oneSwipeHold = oneSwipe;
  oneSwipeHold.hold = true;

  const PadCase cases[] = {
      {"exact threshold on both axes publishes nothing", plain,
       {{0, 'D', 500, 500}, {0.05f, 'M', 560, 500}, {0.1f, 'M', 560, 560}, {0.15f, 'M', 440, 440}, {0.4f, 'U', 440, 440}},
       0.5f, {}},
      {"a short press is a Click", plain, {{0, 'D', 500, 500}, {0.1f, 'U', 500, 500}}, 0.3f, {{0.1f, A::Click}}},
      {"a slow release is nothing", plain, {{0, 'D', 500, 500}, {0.3f, 'U', 500, 500}}, 0.5f, {}},
      {"each side and direction", plain,
       {{0, 'D', 500, 500}, {0.02f, 'M', 439, 500}, {0.05f, 'U', 439, 500},
        {0.5f, 'D', 500, 500}, {0.52f, 'M', 500, 561}, {0.55f, 'U', 500, 561},
        {1.0f, 'D', 500, 500}, {1.02f, 'M', 500, 439}, {1.05f, 'U', 500, 439}},
       1.2f, {{0.02f, A::Left}, {0.52f, A::Up}, {1.02f, A::Down}}},
      {"a diagonal prefers the horizontal swipe", plain,
       {{0, 'D', 500, 500}, {0.05f, 'M', 561, 561}, {0.1f, 'U', 561, 561}}, 0.3f, {{0.05f, A::Right}}},
      {"the vertical one when horizontal swipes are off", vertical,
       {{0, 'D', 500, 500}, {0.05f, 'M', 561, 561}, {0.1f, 'U', 561, 561}}, 0.3f, {{0.05f, A::Up}}},
      {"or when the horizontal distance is within the threshold", plain,
       {{0, 'D', 500, 500}, {0.05f, 'M', 560, 439}, {0.1f, 'U', 560, 439}}, 0.3f, {{0.05f, A::Down}}},
      {"Click-only mode ignores any drag", clickOnly,
       {{0, 'D', 500, 500}, {0.05f, 'M', 900, 100}, {0.1f, 'U', 900, 100}}, 0.3f, {{0.1f, A::Click}}},
      {"a swipe then a quick release gives no Click", plain,
       {{0, 'D', 500, 500}, {0.03f, 'M', 600, 500}, {0.08f, 'U', 600, 500}}, 0.5f, {{0.03f, A::Right}}},
      {"one swipe per touch with the remote switch off", oneSwipeHold,
       {{0, 'D', 500, 500}, {0.03f, 'M', 600, 500}, {0.3f, 'M', 700, 500}, {0.6f, 'M', 800, 500},
        {0.9f, 'M', 900, 700}, {1.5f, 'U', 900, 700}},
       1.8f, {{0.03f, A::Right}}},
      {"repeated swipes from the re-armed anchor with it on", plain,
       {{0, 'D', 500, 500}, {0.03f, 'M', 561, 500}, {0.15f, 'M', 600, 500},
        // re-armed at 0.23 with the anchor at 600: 660 is not past it, 661 is
        {0.3f, 'M', 660, 500}, {0.35f, 'M', 661, 500}, {0.6f, 'U', 661, 500}},
       0.8f, {{0.03f, A::Right}, {0.35f, A::Right}}},
      {"a still finger after a swipe streams Clicks from twice the first-hold delay", hold,
       {{0, 'D', 500, 500}, {0.05f, 'M', 561, 500}, {1.42f, 'U', 561, 500}},
       1.8f, {{0.05f, A::Right}, {0.95f, A::Click}, {1.15f, A::Click}, {1.35f, A::Click}}},
      {"a held press streams Clicks until release, none after", hold,
       {{0, 'D', 500, 500}, {0.82f, 'U', 500, 500}}, 1.5f,
       {{0.35f, A::Click}, {0.55f, A::Click}, {0.75f, A::Click}}},
      {"a swipe ends the hold stream", hold,
       {{0, 'D', 500, 500}, {0.45f, 'M', 500, 600}, {0.5f, 'M', 500, 610}, {0.62f, 'U', 500, 610}}, 1.2f,
       {{0.35f, A::Click}, {0.45f, A::Up}}},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c);
    ASSERT_EQ(got.size(), c.want.size()) << "got " << Show(got);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].a, c.want[i].a) << "gesture " << i << ": " << Show(got);
      EXPECT_NEAR(got[i].t, c.want[i].t, 0.02f) << "gesture " << i << ": " << Show(got);
    }
  }
}

TEST_F(PadTest, HoldReleasedBeforeClickTimeAddsOneMoreClick) {
  // Hold Clicks leave the gesture open, so a release still within the click time counts.
  pad->timeFirstHold = 0.1f;
  Run({"", PadSettings{true, true, true, true}, {{0, 'D', 500, 500}, {0.2f, 'U', 500, 500}}, 0.5f, {}});
  ASSERT_EQ(got.size(), 2u) << Show(got);
  EXPECT_NEAR(got[0].t, 0.1f, 0.012f);
  EXPECT_NEAR(got[1].t, 0.2f, 0.012f);
}

TEST_F(PadTest, NothingIsTakenBeforeTheHeroIsReady) {
  pad->isEnable = false;
  pad->allowHold = true;
  const glm::vec3 anchor = pad->posDown;
  pad->OnPointerDown({700, 700});
  pad->OnDrag({900, 700});
  for (int i = 0; i < 100; ++i) engine::Engine::Instance().Tick(kDt);
  pad->OnPointerUp({900, 700});
  EXPECT_TRUE(got.empty()) << Show(got);
  EXPECT_EQ(pad->posDown, anchor) << "not even the anchor moves";
  EXPECT_EQ(pad->handAction, A::None);
}

TEST_F(PadTest, ScreenPositionsScaleToTheReferenceScreen) {
  // A half-size window: the same physical share of the screen makes the same swipe.
  engine::Input::SetScreenSize(540, 960);
  Run({"", PadSettings{}, {{0, 'D', 250, 250}, {0.02f, 'M', 280, 250}, {0.04f, 'M', 281, 250}}, 0.1f, {}});
  ASSERT_EQ(got.size(), 1u) << Show(got);
  EXPECT_NEAR(got[0].t, 0.04f, 0.012f);
}

TEST_F(PadTest, KeysSwipeAndSpaceTapsAndHolds) {
  pad->readDeviceInput = true;
  pad->allowHold = true;
  pad->isEnable = true;
  engine::Input::PushKey({engine::Key::Left, true});
  engine::Input::PushKey({engine::Key::Left, false});
  engine::Engine::Instance().Tick(kDt);
  engine::Input::PushKey({engine::Key::Up, true});
  engine::Input::PushKey({engine::Key::Tap, true});
  engine::Engine::Instance().Tick(kDt);
  // Held past the first-hold delay: the hold stream.
  for (int i = 0; i < static_cast<int>(0.6f / kDt); ++i) engine::Engine::Instance().Tick(kDt);
  engine::Input::PushKey({engine::Key::Tap, false});
  for (int i = 0; i < 100; ++i) engine::Engine::Instance().Tick(kDt);
  ASSERT_GE(got.size(), 4u) << Show(got);
  EXPECT_EQ(got[0].a, A::Left);
  EXPECT_EQ(got[1].a, A::Up);
  EXPECT_EQ(got[2].a, A::Click);
  // 0.6 s held: the Click at once, then at 0.35 and 0.55.
  EXPECT_EQ(got.size(), 5u) << Show(got);
  for (size_t i = 2; i < got.size(); ++i) EXPECT_EQ(got[i].a, A::Click);
  engine::Input::Reset();
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include <SDL2/SDL.h>

#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "game/hero/HandAction.h"
#include "game/services/RemoteConfig.h"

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
    RemoteConfig::CONFIG.enablePadSwipe = savedPadSwipe_;
    engine::Engine::Instance().Reset();
  }
  bool savedPadSwipe_ = RemoteConfig::CONFIG.enablePadSwipe;
  void Run(const PadCase& c) {
    pad->allowNextBack = c.s.nextBack;
    pad->allowUpDown = c.s.upDown;
    pad->allowHold = c.s.hold;
    RemoteConfig::CONFIG.enablePadSwipe = c.s.padSwipe;
    pad->isEnable = true;
    got.clear();
    now = 0.f;
    size_t next = 0;
    while (now <= c.until + 1e-4f) {
      while (next < c.events.size() && c.events[next].t <= now + 1e-4f) Deliver(c.events[next++]);
      BeforeTick();
      engine::Engine::Instance().Tick(kDt);
      now += kDt;
    }
  }
  // The pad's handlers called directly; TouchPadTest sends the same touches through SDL.
  virtual void Deliver(const Ev& e) {
    glm::vec2 p(e.x, e.y);
    if (e.phase == 'D') pad->OnPointerDown(p);
    if (e.phase == 'M') pad->OnDrag(p);
    if (e.phase == 'U') pad->OnPointerUp(p);
  }
  virtual void BeforeTick() {}
  void RunTable();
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

// The pad's gestures as timed pointer sequences, in pad units.
std::vector<PadCase> GestureTable() {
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

  return {
      {"exact threshold on both axes publishes nothing", plain,
       {{0, 'D', 500, 500}, {0.05f, 'M', 560, 500}, {0.1f, 'M', 560, 560}, {0.15f, 'M', 440, 440}, {0.4f, 'U', 440, 440}},
       0.5f, {}},
      {"a short press is a Click", plain, {{0, 'D', 500, 500}, {0.1f, 'U', 500, 500}}, 0.3f, {{0.1f, A::Click}}},
      {"a slow release is nothing", plain, {{0, 'D', 500, 500}, {0.3f, 'U', 500, 500}}, 0.5f, {}},
      {"with the hold stream on, a release before its first Click is a Click", hold,
       {{0, 'D', 500, 500}, {0.3f, 'U', 500, 500}}, 0.6f, {{0.3f, A::Click}}},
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
}

// Plays every case and compares what the pad published, gesture by gesture.
void PadTest::RunTable() {
  for (const PadCase& c : GestureTable()) {
    SCOPED_TRACE(c.name);
    Run(c);
    ASSERT_EQ(got.size(), c.want.size()) << "got " << Show(got);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].a, c.want[i].a) << "gesture " << i << ": " << Show(got);
      EXPECT_NEAR(got[i].t, c.want[i].t, 0.02f) << "gesture " << i << ": " << Show(got);
    }
  }
}

TEST_F(PadTest, TimedPointerSequences) { RunTable(); }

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

// The same gestures as a phone delivers them: SDL finger events (positions in fractions of
// the window) into the game window's event loop, which makes them pointer events for the
// pad's own input reading. The window is half the reference size, as a real screen rarely
// matches it.
class TouchPadTest : public PadTest {
 protected:
  static constexpr int kW = 540, kH = 960;
  static void SetUpTestSuite() {
    window_ = new engine::render::Window();
    engine::render::WindowOptions o;
    o.headless = true;
    o.width = kW, o.height = kH;
    if (!window_->Create(o)) {
      delete window_;
      window_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no offscreen GL (SDL video) on this machine";
    PadTest::SetUp();
    engine::Input::Reset();
    engine::Input::SetScreenSize(kW, kH);
    pad->readDeviceInput = true;
  }
  void TearDown() override {
    engine::Input::Reset();
    if (window_) PadTest::TearDown();
  }

  // A fraction f with f * size == pixel exactly, as the window multiplies it back, so a
  // drag of exactly the threshold stays exactly the threshold.
  static float Fraction(float pixel, int size) {
    float f = pixel / static_cast<float>(size);
    for (int i = 0; i < 64 && f * static_cast<float>(size) != pixel; ++i)
      f = std::nextafter(f, f * static_cast<float>(size) < pixel ? 2.f : -1.f);
    return f;
  }
  // A touch at pad units (x, y), origin bottom-left, for finger `finger`.
  static void Touch(Uint32 type, float x, float y, SDL_FingerID finger = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    const float toScreen = static_cast<float>(kH) / 1920.f;  // pad units are reference pixels
    e.tfinger.x = Fraction(x * toScreen, kW);
    e.tfinger.y = Fraction(static_cast<float>(kH) - y * toScreen, kH);  // SDL counts from the top
    e.tfinger.pressure = 1.f;
    SDL_PushEvent(&e);
  }
  void Deliver(const Ev& e) override {
    Touch(e.phase == 'D' ? SDL_FINGERDOWN : e.phase == 'U' ? SDL_FINGERUP : SDL_FINGERMOTION, e.x, e.y);
  }
  void BeforeTick() override { ASSERT_TRUE(window_->PollEvents()); }
  void Frames(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      BeforeTick();
      engine::Engine::Instance().Tick(kDt);
      now += kDt;
    }
  }
  void Arm(bool hold) {
    pad->allowNextBack = pad->allowUpDown = true;
    pad->allowHold = hold;
    RemoteConfig::CONFIG.enablePadSwipe = true;
    pad->isEnable = true;
    got.clear();
    now = 0.f;
  }
  static inline engine::render::Window* window_ = nullptr;
};

TEST_F(TouchPadTest, TheGestureTablePlayedWithFingers) { RunTable(); }

TEST_F(TouchPadTest, OnlyTheFirstFingerDownDrivesThePad) {
  Arm(false);
  Touch(SDL_FINGERDOWN, 500, 500, 1);
  Frames(0.02f);
  // A second finger joins and sweeps across the screen: no gesture, no new anchor.
  Touch(SDL_FINGERDOWN, 900, 1500, 2);
  Frames(0.02f);
  Touch(SDL_FINGERMOTION, 300, 1100, 2);
  Frames(0.02f);
  Touch(SDL_FINGERUP, 300, 1100, 2);
  Frames(0.02f);
  EXPECT_TRUE(got.empty()) << Show(got);
  // The first finger still swipes from its own anchor.
  Touch(SDL_FINGERMOTION, 561, 500, 1);
  Frames(0.02f);
  ASSERT_EQ(got.size(), 1u) << Show(got);
  EXPECT_EQ(got[0].a, A::Right);

  // The first finger lifts while another rests on the glass: the one resting never steers...
  Touch(SDL_FINGERDOWN, 900, 1500, 3);
  Frames(0.02f);
  Touch(SDL_FINGERUP, 561, 500, 1);
  Frames(0.3f);
  Touch(SDL_FINGERMOTION, 500, 1500, 3);
  Frames(0.02f);
  EXPECT_EQ(got.size(), 1u) << Show(got);
  // ...but the next finger down, with none steering, does: a tap.
  Touch(SDL_FINGERDOWN, 200, 200, 4);
  Frames(0.05f);
  Touch(SDL_FINGERUP, 200, 200, 4);
  Frames(0.05f);
  Touch(SDL_FINGERUP, 500, 1500, 3);
  Frames(0.05f);
  ASSERT_EQ(got.size(), 2u) << Show(got);
  EXPECT_EQ(got[1].a, A::Click);
  // And a finger the window never saw go down (down before the game started) is ignored.
  Touch(SDL_FINGERMOTION, 900, 900, 9);
  Touch(SDL_FINGERUP, 900, 900, 9);
  Frames(0.05f);
  EXPECT_EQ(got.size(), 2u) << Show(got);
}

TEST_F(TouchPadTest, LosingTheWindowLiftsTheFingerAndEndsTheHoldStream) {
  // A phone call takes the screen mid-hold: the window never hears the finger lift.
  Arm(true);
  Touch(SDL_FINGERDOWN, 500, 500, 1);
  Frames(0.5f);  // first hold Click at 0.35
  ASSERT_EQ(got.size(), 1u) << Show(got);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&lost);
  Frames(1.0f);
  EXPECT_EQ(got.size(), 1u) << "no Click after the window lost the touch: " << Show(got);
  EXPECT_FALSE(engine::Input::pointerDown());
  // The finger lifting later is not news; the next touch is a fresh one.
  Touch(SDL_FINGERUP, 500, 500, 1);
  Touch(SDL_FINGERDOWN, 500, 500, 5);
  Frames(0.05f);
  Touch(SDL_FINGERUP, 500, 500, 5);
  Frames(0.05f);
  ASSERT_EQ(got.size(), 2u) << Show(got);
  EXPECT_EQ(got[1].a, A::Click);
}

}  // namespace

// The two kinds of delayed calls the game relies on: a tween delayed call on an object (what a
// monster's Reset or the pad drops by killing the object's tweens) and a StartDelayAction owned
// by a component (the monster's death notice, which that kill must not touch).
#include <functional>

#include "CoreTestUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "game/core/Extensions.h"

using namespace engine;

namespace {
struct Host : Component {};
using DelayedCallTest = CoreTest;

struct Case {
  const char* what;
  std::function<void(Host*)> event;  // 0.2 s after both calls were made for 0.5 s
  bool tweenCallRuns, ownedCallRuns;  // by 1.0 s
};
}  // namespace

TEST_F(DelayedCallTest, WhatDropsATweenDelayedCallAndAStartDelayAction) {
  auto& eng = Engine::Instance();
  eng.RegisterScene("Next", [] {});
  const Case cases[] = {
      {"nothing happens", [](Host*) {}, true, true},
      {"the object's tweens are killed", [](Host* h) { Tweens::Kill(h->gameObject()); }, false, true},
      {"the host's tweens are killed", [](Host* h) { Tweens::Kill(h); }, true, true},
      {"the object is deactivated and reactivated",
       [](Host* h) {
         h->gameObject()->SetActive(false);
         h->gameObject()->SetActive(true);
       },
       true, false},
      {"the host stops its routines", [](Host* h) { h->StopAllCoroutines(); }, true, false},
      {"the host is disabled", [](Host* h) { h->SetEnabled(false); }, true, true},
      {"the host is destroyed", [](Host* h) { GameObject::Destroy(h); }, true, false},
      {"the object is destroyed", [](Host* h) { GameObject::Destroy(h->gameObject()); }, false, false},
      {"the scene changes", [&](Host*) { eng.LoadScene("Next"); }, false, false},
      {"the scene changes, the object survives",
       [&](Host* h) {
         GameObject::DontDestroyOnLoad(h->gameObject());
         eng.LoadScene("Next");
       },
       true, true},
      {"time stands still", [](Host*) { Time::timeScale = 0.f; }, false, false},
  };
  for (const Case& c : cases) {
    eng.Reset();
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    bool tweenRan = false, ownedRan = false;
    Tweens::DelayedCall(host->gameObject(), 0.5f, [&] { tweenRan = true; });
    Extensions::StartDelayAction(host, 0.5f, [&] { ownedRan = true; });
    Frames(2);
    c.event(host);
    Frames(8);
    EXPECT_EQ(tweenRan, c.tweenCallRuns) << c.what;
    EXPECT_EQ(ownedRan, c.ownedCallRuns) << c.what;
    if (Time::timeScale == 0.f) {  // paused, not dropped: both run once time moves again
      Time::timeScale = 1.f;
      Frames(4);
      EXPECT_TRUE(tweenRan && ownedRan) << c.what;
    }
  }
}

// An owned call counts game time from the moment it is made, as a waiting routine does, so it
// runs one frame after a tween call made in the same Update; a call whose host is inactive
// never runs, and a call's handle cancels it alone.
TEST_F(DelayedCallTest, OwnedCallsCountFromTheirMakingAndNeedAnActiveHost) {
  struct Maker : Component {
    std::function<void()> onUpdate;
    void Update() override {
      if (onUpdate) onUpdate();
      onUpdate = nullptr;
    }
  };
  auto* maker = GameObject::Create("maker")->AddComponent<Maker>();
  int tweenFrame = 0, ownedFrame = 0;
  maker->onUpdate = [&] {
    Tweens::DelayedCall(maker, 0.25f, [&] { tweenFrame = Time::frameCount; });
    Extensions::StartDelayAction(maker, 0.25f, [&] { ownedFrame = Time::frameCount; });
  };
  Frames(1);
  const int made = Time::frameCount;
  Frames(5);
  EXPECT_EQ(tweenFrame, made + 2);
  EXPECT_EQ(ownedFrame, made + 3);

  auto* sleeper = GameObject::Create("sleeper")->AddComponent<Host>();
  sleeper->gameObject()->SetActive(false);
  bool ran = false;
  EXPECT_EQ(Extensions::StartDelayAction(sleeper, 0.1f, [&] { ran = true; }), 0u);
  sleeper->gameObject()->SetActive(true);
  uint64_t first = Extensions::StartDelayAction(sleeper, 0.2f, [&] { ran = true; });
  int second = 0;
  Extensions::StartDelayAction(sleeper, 0.2f, [&] { ++second; });
  Tweens::Kill(first);
  Frames(4);
  EXPECT_FALSE(ran);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(Logged("a delayed call cannot start on an inactive object"));
}

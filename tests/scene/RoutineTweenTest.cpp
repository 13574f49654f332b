/*
 * Checks work that runs over several frames: coroutines started on a component, tweens, and
 * delayed calls bound to an object or owned by a component. The tests step the world by hand,
 * mostly 0.1 s a frame, and read logs, counters or values the work leaves behind, so no real time
 * is involved. Much of it is about endings: finishing once, being stopped or killed, throwing, or
 * losing the target or owner.
 */
#include <gtest/gtest.h>

#include "SceneTestUtil.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"

using namespace engine;

namespace {
struct Host : Component {
  std::vector<std::string> log;
  // The mark is taken by value so that the coroutine keeps its own copy across the wait; a
  // reference to the caller's temporary would dangle by the time it resumes.
  Routine WaitThenMark(float s, std::string mark) {
    co_await WaitForSeconds(s);
    log.push_back(mark);
  }
  Routine Parent() {
    log.push_back("parent-start");
    co_await WaitThenMark(0.2f, "child");
    log.push_back("parent-end");
  }
  Routine StopsItself() {
    log.push_back("before");
    // The body runs on from here to the next co_await, so stopping must not free the coroutine's
    // frame while it is still executing. It is then never resumed, and "after" is not logged.
    StopAllCoroutines();
    co_await NextFrame{};
    log.push_back("after");
  }
  Routine Throws() {
    // Waits first so that the throw happens when the frame loop resumes the routine, not inside
    // StartCoroutine.
    co_await NextFrame{};
    throw std::runtime_error("routine failure");
  }
  Routine Fixed() {
    co_await WaitForFixedUpdate{};
    log.push_back("fixed");
  }
};

using RoutineTest = WorldTest;
}  // namespace

TEST_F(RoutineTest, WaitForSecondsUsesScaledTime) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  h->StartCoroutine(h->WaitThenMark(0.5f, "done"));
  Frames(4);  // 0.4 s
  EXPECT_TRUE(h->log.empty());
  Time::timeScale = 0.f;
  Frames(10);
  EXPECT_TRUE(h->log.empty());
  Time::timeScale = 1.f;
  // Game time stood at 0.4 s through the ten paused frames, so this one frame brings it to the 0.5
  // s awaited.
  Frames(1);
  EXPECT_EQ(h->log, std::vector<std::string>{"done"});
}

TEST_F(RoutineTest, NestedRoutineIsAwaited) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  h->StartCoroutine(h->Parent());
  // StartCoroutine runs the body at once up to its first wait, with no frame needed.
  EXPECT_EQ(h->log, std::vector<std::string>{"parent-start"});
  Frames(3);
  EXPECT_EQ(h->log, (std::vector<std::string>{"parent-start", "child", "parent-end"}));
}

TEST_F(RoutineTest, StoppedByDestroyDeactivationOrItself) {
  auto* a = GameObject::Create("a")->AddComponent<Host>();
  auto* b = GameObject::Create("b")->AddComponent<Host>();
  auto* c = GameObject::Create("c")->AddComponent<Host>();
  a->StartCoroutine(a->WaitThenMark(0.1f, "a"));
  b->StartCoroutine(b->WaitThenMark(0.1f, "b"));
  c->StartCoroutine(c->StopsItself());
  GameObject::Destroy(a->gameObject());
  b->gameObject()->SetActive(false);
  Frames(3);
  EXPECT_TRUE(b->log.empty());
  EXPECT_EQ(c->log, std::vector<std::string>{"before"});
  // The first host's log went with its component and cannot be read, so the empty count is what
  // shows that its routine ended.
  EXPECT_EQ(Engine::Instance().routines().Count(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineOnly) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  h->StartCoroutine(h->Throws());
  // Due in the third frame, after the other routine on the same host has thrown.
  h->StartCoroutine(h->WaitThenMark(0.25f, "still"));
  Frames(4);
  EXPECT_EQ(h->log, std::vector<std::string>{"still"});
}

TEST_F(RoutineTest, FixedWaitResumesAfterAPhysicsStep) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  h->StartCoroutine(h->Fixed());
  Engine::Instance().Tick(0.01f);  // no physics step yet
  EXPECT_TRUE(h->log.empty());
  // Two ticks of 0.01 s make up the 0.02 s of one physics step.
  Engine::Instance().Tick(0.01f);
  EXPECT_EQ(h->log, std::vector<std::string>{"fixed"});
}

using TweenTest = WorldTest;

TEST_F(TweenTest, MovesWithEaseAndCompletesOnce) {
  auto* go = GameObject::Create("t");
  int done = 0;
  Tweens::Move(go->transform(), {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Frames(5);
  EXPECT_NEAR(go->transform()->position().x, 5.f, 1e-3f);
  // Runs half a second past the end: the value must stay at 10 and the callback must not come
  // again.
  Frames(10);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 10.f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillByTargetCancelsAllItsTweensAndDelayedCalls) {
  auto* go = GameObject::Create("t");
  auto* other = GameObject::Create("o");
  int fired = 0;
  // The amounts 1, 10 and 100 make the sum tell which calls ran; 100 means the other object's
  // alone.
  Tweens::DelayedCall(go, 0.3f, [&] { fired += 1; });
  Tweens::DelayedCall(go, 0.5f, [&] { fired += 10; });
  Tweens::DelayedCall(other, 0.3f, [&] { fired += 100; });
  EXPECT_EQ(Tweens::Kill(go), 2);
  Frames(6);
  EXPECT_EQ(fired, 100);
}

TEST_F(TweenTest, UnscaledTweenRunsWhilePausedAndDestroyedTargetStops) {
  auto* ui = GameObject::Create("ui");
  auto* world = GameObject::Create("w");
  float uiValue = 0.f, worldValue = 0.f;
  Tweens::Float(ui, 0.f, 1.f, 0.5f, [&](float v) { uiValue = v; }).SetUpdate(true);
  Tweens::Float(world, 0.f, 1.f, 0.5f, [&](float v) { worldValue = v; });
  Time::timeScale = 0.f;
  Frames(6);
  EXPECT_FLOAT_EQ(uiValue, 1.f);
  EXPECT_FLOAT_EQ(worldValue, 0.f);
  Time::timeScale = 1.f;
  GameObject::Destroy(world);
  // Destruction waits for the end of the frame, so the tween still advances once here. That first
  // value is the one it must then keep.
  Frames(1);
  float atDeath = worldValue;
  EXPECT_GT(atDeath, 0.f);
  Frames(10);
  EXPECT_FLOAT_EQ(worldValue, atDeath);  // never advanced after its target died
}

TEST(Easing, EndpointsAndBackOvershoot) {
  // Walks the curves by number, which relies on InOutBounce being the last enumerator.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.f), 0.f, 1e-5f) << e;
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.f), 1.f, 1e-5f) << e;
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);  // the popup overshoot
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);
  EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-5f);
}

// Calls owned by a component and tweens live side by side: handles reach both kinds, a call
// runs once when due, waits a frame when made by another call, and never runs once its
// owner dropped it or died.
TEST_F(TweenTest, OwnedCallsRunWhenDueAndAnswerToTheirHandles) {
  auto* a = GameObject::Create("a")->AddComponent<Host>();
  auto* b = GameObject::Create("b")->AddComponent<Host>();
  auto* c = GameObject::Create("c")->AddComponent<Host>();
  std::vector<std::string> ran;
  auto owned = [&](Component* owner, float s, std::string mark) -> Tween& {
    return DelayedCalls::Start(DelayBinding::OwnedBy(owner), s, [&ran, mark] { ran.push_back(mark); });
  };
  const uint64_t tween = Tweens::Float(a->gameObject(), 0.f, 1.f, 1.f, [](float) {}).handle();
  const uint64_t killed = owned(a, 0.15f, "killed").handle();
  // Due long after the test's 1.3 s, so only completing it through its handle can make it run.
  const uint64_t completed = owned(a, 5.f, "completed").handle();
  // OnComplete replaces the callback given at the start: both would log "due", yet the list below
  // holds it once.
  owned(a, 0.15f, "due").OnComplete([&] {
    ran.push_back("due");
    // A delay of zero is due already, yet must wait a frame; otherwise calls that make new calls
    // could keep a frame from ending.
    owned(a, 0.f, "made by a call");
  });
  owned(b, 0.15f, "dropped");
  owned(c, 0.15f, "owner died");
  EXPECT_TRUE(Tweens::IsActive(tween));
  EXPECT_TRUE(Tweens::IsActive(killed));
  Tweens::Kill(killed);
  EXPECT_FALSE(Tweens::IsActive(killed));
  Tweens::Kill(completed, true);  // completing runs it now
  EXPECT_EQ(ran, (std::vector<std::string>{"completed"}));
  // Drops the component's delayed calls along with its coroutines.
  b->StopAllCoroutines();
  GameObject::Destroy(c->gameObject());
  Frames(2);  // 0.2 s: the due call ran; the call it made waits for the next frame
  EXPECT_EQ(ran, (std::vector<std::string>{"completed", "due"}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"completed", "due", "made by a call"}));
  Frames(10);
  EXPECT_EQ(ran.size(), 3u);
  EXPECT_FALSE(Tweens::IsActive(tween));  // the tween ended after its second
}

/*
 * Steps a small world frame by frame and checks when component hooks run, when destruction takes
 * effect, how activation spreads down a hierarchy and what outlives a scene load. Recorder appends
 * its id and the hook's name to the shared g_calls list, and most tests compare that list whole,
 * so that a missing, extra or misplaced call shows. The fixture empties the list before each test,
 * and tests empty it again just before the step they examine. Frames steps 0.1 s a frame here.
 */
#include <gtest/gtest.h>

#include "SceneTestUtil.h"
#include "engine/scene/Time.h"

#include <memory>

using namespace engine;

namespace {
std::vector<std::string> g_calls;

struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string i = "r") : id(std::move(i)) {}
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Counts before it throws, so the count tells how often Update was entered although no call
// returns normally.
struct Thrower : Component {
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::runtime_error("boom");
  }
};

struct LifecycleTest : WorldTest {
  void SetUp() override {
    WorldTest::SetUp();
    g_calls.clear();
  }
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // On an active object Awake and OnEnable run inside AddComponent itself; Start waits for the
  // next frame, where it comes before the first FixedUpdate.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  Engine::Instance().Tick(0.02f);  // exactly one physics step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefsEmpty) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Ref<GameObject> goRef(go);
  // Gets Start and the first updates out of the way, so that the later frame can show teardown
  // alone.
  Frames(1);
  GameObject::Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  g_calls.clear();
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  // No update hook appears: the object could still be reached through its Ref, but it got no more
  // frame hooks once destroyed.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, ChildrenDieWithParentAndDelayedDestroyWaits) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", parent->transform());
  Ref<GameObject> c(child);
  // At 0.1 s a frame, four frames reach 0.4 s and six reach 0.6 s. Neither check sits on 0.5 s
  // itself, where rounding of the summed steps could decide the outcome. The child is never
  // destroyed directly, so its Ref empties through the parent.
  GameObject::Destroy(parent, 0.5f);
  Frames(4);  // 0.4 s
  EXPECT_TRUE(c);
  Frames(2);
  EXPECT_FALSE(c);
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationDoesNotAwakeTwice) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", parent->transform());
  child->AddComponent<Recorder>("c");
  Frames(1);
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  Frames(1);
  parent->SetActive(true);
  // Both hooks ran inside SetActive, as no frame follows the second call. The frame in between
  // added no updates, and coming back brings neither Awake nor Start again.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

// A pooled strike switches its damage child off in its own OnDisable; the child's
// components must be disabled all the same, or its collider stays live while the parent
// is put away and hits at once when the parent is reused.
struct HidesChildOnDisable : Component {
  // Must be set before the object is disabled, since OnDisable uses it without a null check.
  GameObject* child = nullptr;
  void OnDisable() override { child->SetActive(false); }
};

TEST_F(LifecycleTest, ChildSwitchedOffByItsParentsOnDisableIsDisabledToo) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", parent->transform());
  child->AddComponent<Recorder>("c");
  parent->AddComponent<HidesChildOnDisable>()->child = child;
  Frames(1);
  g_calls.clear();
  // The hook clears the child's own flag while the parent's deactivation is still under way. The
  // two overlapping switches must add up to one OnDisable, neither none nor two.
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
  g_calls.clear();
  parent->SetActive(true);  // the child stays off and is not enabled again
  EXPECT_TRUE(g_calls.empty());
  child->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnFirstActivation) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  Frames(1);
  EXPECT_TRUE(g_calls.empty());
  go->SetActive(true);
  Frames(1);
  // Looks at the first entry and for Start somewhere, not at the whole list, because the frame
  // also adds its update hooks.
  EXPECT_EQ(g_calls.front(), "r.Awake");
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Start"), g_calls.end());
}

TEST_F(LifecycleTest, ExceptionEndsOnlyThatCall) {
  auto* go = GameObject::Create("a");
  auto* t = go->AddComponent<Thrower>();
  // Shares the object with the thrower: both counts reach 3 only if a throw neither cuts off the
  // other component nor takes the thrower out of later frames.
  go->AddComponent<Recorder>();
  Frames(3);
  EXPECT_EQ(t->updates, 3);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 3);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsGameTimeButNotUnscaled) {
  Time::timeScale = 0.f;
  // Compares with readings taken beforehand, so the clocks need not start at zero. Five frames of
  // 0.1 s add 0.5 to the unscaled one.
  float t0 = Time::time, u0 = Time::unscaledTime;
  Frames(5);
  EXPECT_FLOAT_EQ(Time::time, t0);
  EXPECT_NEAR(Time::unscaledTime - u0, 0.5f, 1e-4f);
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivorsAndNotifies) {
  auto& e = Engine::Instance();
  int builds = 0;
  e.RegisterScene("S", [&] {
    ++builds;
    GameObject::Create("sceneObj");
  });
  auto* keeper = GameObject::Create("keeper");
  GameObject::DontDestroyOnLoad(keeper);
  auto* listenerHost = keeper->AddComponent<Recorder>("k");
  std::vector<std::string> loaded;
  // The listener belongs to a component on the surviving object, so it is still there to hear the
  // second load.
  e.AddSceneLoadedListener(listenerHost, [&](const std::string& s) { loaded.push_back(s); });
  auto op = e.LoadSceneAsync("S");
  EXPECT_FALSE(op->isDone);
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  Ref<GameObject> first(GameObject::Find("sceneObj"));
  ASSERT_TRUE(first);
  // Loads the same scene again, so the new object bears the old one's name. Find could not tell
  // them apart; the Ref to the first one can, by becoming empty.
  e.LoadScene("S");
  Frames(1);
  EXPECT_FALSE(first);  // the old scene's object went
  EXPECT_NE(GameObject::Find("sceneObj"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(loaded, (std::vector<std::string>{"S", "S"}));
}

namespace {
// A system that, on its first frame, brings more systems into the loop (as the first
// collider or animator made by a network delivery does).
struct SpawningSystem : engine::EngineSystem {
  // Owns the added systems, while the engine is handed plain pointers to them.
  std::vector<std::unique_ptr<SpawningSystem>> made;
  int frames = 0;
  bool spawn = true;
  void BeginFrame() override {
    ++frames;
    if (!spawn) return;
    spawn = false;
    for (int i = 0; i < 16; ++i) {
      made.push_back(std::make_unique<SpawningSystem>());
      // Without this each new system would add sixteen more in its own first frame.
      made.back()->spawn = false;
      engine::Engine::Instance().AddSystem(made.back().get());
    }
  }
};
}  // namespace

TEST_F(LifecycleTest, SystemsAddedWhileTheSystemsRunJoinTheLoopSafely) {
  SpawningSystem root;
  auto& eng = engine::Engine::Instance();
  eng.AddSystem(&root);
  Frames(2);
  EXPECT_EQ(root.frames, 2);
  // At least one, not exactly two: a system may join in the frame that adds it or in the next.
  for (auto& s : root.made) EXPECT_GE(s->frames, 1);
  // Taken out of the loop before root goes out of scope and frees them, or the engine would keep
  // dangling pointers.
  for (auto& s : root.made) eng.RemoveSystem(s.get());
  eng.RemoveSystem(&root);
}

// The engine answers lookups and runs the frame hooks from lists it keeps up to date rather
// than walking every object: these check the answers are the ones a walk would give.
#include <gtest/gtest.h>

#include "SceneTestUtil.h"

using namespace engine;

namespace {
std::vector<std::string> g_updates;

struct Manager : Component {};
struct SpecialManager : Manager {};
struct Ticker : Component {
  std::string id;
  explicit Ticker(std::string i = "t") : id(std::move(i)) {}
  void Update() override { g_updates.push_back(id); }
};
struct LateTicker : Ticker {
  using Ticker::Ticker;
};

// A second base puts the interface part of the component at another address than the
// Component part: a lookup must hand out the interface's own address.
struct Clickable {
  virtual ~Clickable() = default;
  int clicks = 0;
};
struct Button : Component, Clickable {
  double padding[3] = {};
};
struct IconButton : Button {};

struct IndexTest : WorldTest {
  void SetUp() override {
    WorldTest::SetUp();
    g_updates.clear();
  }
};

std::vector<GameObject*> Objects(int n) {
  std::vector<GameObject*> out;
  for (int i = 0; i < n; ++i) out.push_back(GameObject::Create("o" + std::to_string(i)));
  return out;
}
}  // namespace

TEST_F(IndexTest, ActiveInHierarchyFollowsParentsAndReparenting) {
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid", root->transform());
  auto* leaf = GameObject::Create("leaf", mid->transform());
  auto* other = GameObject::Create("other");
  root->SetActive(false);
  EXPECT_FALSE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());  // its own flag still holds it off
  leaf->SetActive(true);
  other->SetActive(false);
  mid->transform()->SetParent(other->transform());  // under an inactive object
  EXPECT_FALSE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());
  mid->transform()->SetParent(nullptr);
  EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(IndexTest, FindObjectOfTypeAnswersAsAWalkOfTheObjects) {
  auto o = Objects(4);
  o[3]->AddComponent<Manager>();
  auto* special = o[2]->AddComponent<SpecialManager>();  // derived, earlier object, added later
  EXPECT_EQ(Engine::Instance().FindObjectOfType<Manager>(), special);
  auto* plain = o[1]->AddComponent<Manager>();
  EXPECT_EQ(Engine::Instance().FindObjectOfType<Manager>(), plain);
  EXPECT_EQ(Engine::Instance().FindObjectOfType<SpecialManager>(), special);
  o[1]->SetActive(false);
  EXPECT_EQ(Engine::Instance().FindObjectOfType<Manager>(), special);
  EXPECT_EQ(Engine::Instance().FindObjectOfType<Manager>(true), plain);
  GameObject::Destroy(special);  // pending at once, gone at the end of the frame
  EXPECT_EQ(Engine::Instance().FindObjectOfType<Manager>(), o[3]->GetComponent<Manager>());
  Frames(1);
  GameObject::Destroy(o[3]);
  Frames(1);
  EXPECT_EQ(Engine::Instance().FindObjectOfType<Manager>(), nullptr);
  EXPECT_EQ(Engine::Instance().FindObjectOfType<SpecialManager>(), nullptr);
  // A type seen again after its last instance went.
  auto* again = o[0]->AddComponent<SpecialManager>();
  EXPECT_EQ(Engine::Instance().FindObjectOfType<Manager>(), again);
  EXPECT_EQ(Engine::Instance().FindObjectsOfType<Manager>(true), (std::vector<Manager*>{again, plain}));
}

TEST_F(IndexTest, FindObjectsOfTypeIsInObjectThenComponentOrder) {
  auto o = Objects(3);
  auto* a = o[2]->AddComponent<Manager>();
  auto* b = o[0]->AddComponent<SpecialManager>();
  auto* c = o[2]->AddComponent<SpecialManager>();
  auto* d = o[0]->AddComponent<Manager>();
  auto* e = GameObject::Create("child", o[1]->transform())->AddComponent<Manager>();
  EXPECT_EQ(Engine::Instance().FindObjectsOfType<Manager>(), (std::vector<Manager*>{b, d, a, c, e}));
  EXPECT_EQ(Engine::Instance().FindObjectsOfType<SpecialManager>(), (std::vector<SpecialManager*>{b, c}));
}

TEST_F(IndexTest, UpdatesRunInObjectOrderAndSkipWhatIsOffOrGone) {
  auto o = Objects(3);
  o[2]->AddComponent<Ticker>("c");
  o[0]->AddComponent<LateTicker>("a");
  o[1]->AddComponent<Manager>();  // no Update of its own
  auto* b = o[1]->AddComponent<Ticker>("b");
  Frames(1);
  EXPECT_EQ(g_updates, (std::vector<std::string>{"a", "b", "c"}));
  g_updates.clear();
  b->SetEnabled(false);
  o[0]->SetActive(false);
  Frames(1);
  EXPECT_EQ(g_updates, (std::vector<std::string>{"c"}));
  g_updates.clear();
  b->SetEnabled(true);
  o[0]->SetActive(true);
  GameObject::Destroy(o[2]);
  Frames(1);  // a destroyed object updates no more, from the moment it is destroyed
  EXPECT_EQ(g_updates, (std::vector<std::string>{"a", "b"}));
}

// GetComponent and GetComponents keep what each class answered to a cast; asked again, and
// across classes that share a base or an interface, they give what dynamic_cast gives.
TEST_F(IndexTest, LookupsByBaseOrInterfaceGiveTheCastsAnswer) {
  auto* go = GameObject::Create("o");
  go->AddComponent<Ticker>();
  auto* button = go->AddComponent<Button>();
  auto* icon = go->AddComponent<IconButton>();
  auto* special = go->AddComponent<SpecialManager>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(go->GetComponent<Clickable>(), dynamic_cast<Clickable*>(button));
    EXPECT_NE(static_cast<void*>(go->GetComponent<Clickable>()), static_cast<void*>(button));
    EXPECT_EQ(go->GetComponents<Clickable>(),
              (std::vector<Clickable*>{dynamic_cast<Clickable*>(button), dynamic_cast<Clickable*>(icon)}));
    EXPECT_EQ(go->GetComponent<Button>(), button);
    EXPECT_EQ(go->GetComponent<IconButton>(), icon);
    EXPECT_EQ(go->GetComponent<Manager>(), special);
    EXPECT_EQ(go->GetComponent<LateTicker>(), nullptr);
    EXPECT_EQ(Engine::Instance().FindObjectOfType<Clickable>(), dynamic_cast<Clickable*>(button));
  }
}

namespace {
// Records its object's hooks; destroys its target in the hooks it is told to.
struct HookLog : Component {
  std::string id;
  Ref<GameObject> target;
  std::string destroyIn;  // letters F, U, L: the hooks in which it destroys the target
  explicit HookLog(std::string i) : id(std::move(i)) {}
  void Hook(char h) {
    g_updates.push_back(id + h);
    if (target && destroyIn.find(h) != std::string::npos) GameObject::Destroy(target.get());
  }
  void FixedUpdate() override { Hook('F'); }
  void Update() override { Hook('U'); }
  void LateUpdate() override { Hook('L'); }
};
}  // namespace

// An object destroyed during a pass of hooks was live when the pass began: its components
// still get that pass, and no later one; asking again later does not give it one back.
TEST_F(IndexTest, AnObjectDestroyedInAPassFinishesThatPassOnly) {
  struct Case {
    const char* name;
    int destroyer;  // the object (0, 1 or 2 in object order) that destroys object 1
    const char* destroyIn;
    std::vector<std::string> hooks;
  };
  const Case cases[] = {
      {"in Update, from before it", 0, "U", {"a0F", "a1F", "a2F", "a0U", "a1U", "a2U", "a0L", "a2L"}},
      {"in Update, from after it", 2, "U", {"a0F", "a1F", "a2F", "a0U", "a1U", "a2U", "a0L", "a2L"}},
      {"in FixedUpdate", 0, "F", {"a0F", "a1F", "a2F", "a0U", "a2U", "a0L", "a2L"}},
      {"in FixedUpdate and again in Update", 0, "FU", {"a0F", "a1F", "a2F", "a0U", "a2U", "a0L", "a2L"}},
      {"by itself in LateUpdate", 1, "L", {"a0F", "a1F", "a2F", "a0U", "a1U", "a2U", "a0L", "a1L", "a2L"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Instance().Reset();
    g_updates.clear();
    auto o = Objects(3);
    std::vector<HookLog*> logs;
    for (int i = 0; i < 3; ++i) logs.push_back(o[i]->AddComponent<HookLog>("a" + std::to_string(i)));
    logs[c.destroyer]->target = o[1];
    logs[c.destroyer]->destroyIn = c.destroyIn;
    Frames(1, 0.02f);  // one fixed step
    EXPECT_EQ(g_updates, c.hooks);
    g_updates.clear();
    Frames(1, 0.02f);
    EXPECT_EQ(g_updates, (std::vector<std::string>{"a0F", "a2F", "a0U", "a2U", "a0L", "a2L"}));
  }
}

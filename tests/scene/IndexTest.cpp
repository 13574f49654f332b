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

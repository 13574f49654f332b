#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneTestUtil.h"
#include "engine/scene/ObjectPool.h"

using namespace engine;

namespace {
using ObjectPoolTest = WorldTest;
}  // namespace

// Free means inactive: the first free object in making order comes back, a busy (active) one is
// never handed out, objects destroyed meanwhile are passed over, and a failed make keeps nothing.
TEST_F(ObjectPoolTest, ReusesTheFirstInactiveObjectElseMakesOne) {
  ObjectPool pool;
  int made = 0;
  auto make = [&] { return GameObject::Create("copy" + std::to_string(made++)); };

  GameObject* a = pool.Get(make);
  GameObject* b = pool.Get(make);
  EXPECT_NE(a, b);
  EXPECT_EQ(made, 2);

  a->SetActive(false);
  b->SetActive(false);
  EXPECT_EQ(pool.Get(make), a);  // both free: the older one, left for the taker to switch on
  EXPECT_FALSE(a->activeSelf());
  a->SetActive(true);
  EXPECT_EQ(pool.ActiveCount(), 1);

  GameObject::Destroy(b);
  Frames(1);
  GameObject* c = pool.Get(make);  // a is busy and b is gone
  EXPECT_EQ(made, 3);
  EXPECT_EQ(c->name(), "copy2");
  EXPECT_EQ(pool.size(), 3u);  // the list keeps its slots
  EXPECT_EQ(pool.ActiveCount(), 2);

  EXPECT_THROW(pool.Get([]() -> GameObject* { throw std::runtime_error("no template"); }), std::runtime_error);
  EXPECT_EQ(pool.size(), 3u);
}

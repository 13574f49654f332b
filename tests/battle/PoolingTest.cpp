// The generic pool and the scene-object pool by kind.
#include "BattleTestUtil.h"
#include "game/battle/PoolingController.h"
#include "game/core/GameConfig.h"

namespace {

TEST(ObjectPoolingTest, LastInFirstOutAndClearKeepsTheEightOldest) {
  ObjectPooling<int> pool(4);
  EXPECT_EQ(pool.New(), std::nullopt);
  for (int i = 0; i < 20; ++i) pool.Store(i);
  EXPECT_EQ(pool.Count(), 20);
  EXPECT_TRUE(pool.Contains(13));
  EXPECT_EQ(pool.New(), 19);
  // Taking 19 leaves the values 0 to 18, so Clear drops 8 to 18 and 8 is the first value that must
  // be gone.
  pool.Clear();
  EXPECT_EQ(pool.Count(), 8);
  EXPECT_FALSE(pool.Contains(8));
  for (int i = 7; i >= 0; --i) EXPECT_EQ(pool.New(), i);
  EXPECT_EQ(pool.New(), std::nullopt);
}

struct PoolingControllerTest : BattleTest {};

TEST_F(PoolingControllerTest, KindsArePooledOnceAndUnknownKindsRefused) {
  // The temporary stream closes at the end of this statement, so the template file is complete on
  // disk before the pool asks for "Thing".
  std::ofstream(dir + "/Thing.json") << R"({"name": "Thing"})";
  GameConfig::isEnableLog = true;
  auto* pool = PoolingController::Instance();
  EXPECT_TRUE(pool->gameObject()->persistent()) << "survives scene changes";
  auto kind = static_cast<GameObjectOther>(3);

  auto* unknown = engine::GameObject::Create("stray");
  pool->StoreGameObj(kind, unknown);
  EXPECT_TRUE(Logged("Gameobj type not found=3"));
  EXPECT_EQ(pool->Pool(kind), nullptr);

  // The store above was refused because the pool did not know this kind yet. This get makes it
  // known, so the same StoreGameObj call succeeds below.
  auto* a = pool->GetGameObjectFromPool(kind, "Thing");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Thing") << "made from the template when the pool is empty";
  pool->StoreGameObj(kind, a);
  pool->StoreGameObj(kind, a);
  EXPECT_EQ(pool->Pool(kind)->Count(), 1) << "the same object is stored once";
  EXPECT_EQ(pool->GetGameObjectFromPool(kind, "Thing"), a);
  EXPECT_EQ(pool->Pool(kind)->Count(), 0);
  GameConfig::isEnableLog = false;
}

}  // namespace

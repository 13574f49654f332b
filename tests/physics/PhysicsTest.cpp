#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

using namespace engine;

namespace {

// Counts trigger calls per other object name.
class TriggerLog : public Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider* c) override { events.push_back("enter " + c->gameObject()->name()); }
  void OnTriggerExit(Collider* c) override { events.push_back("exit " + c->gameObject()->name()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void TearDown() override { Engine::Instance().Reset(); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Instance().Tick(0.02f);
  }
  static GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, const std::string& tag = "Map",
                         bool trigger = false) {
    auto* go = GameObject::Create(name);
    go->tag = tag;
    go->transform()->SetPosition(pos);
    auto* b = go->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return go;
  }
  static GameObject* Sphere(const std::string& name, glm::vec3 pos, float r, const std::string& tag = "Enemy") {
    auto* go = GameObject::Create(name);
    go->tag = tag;
    go->transform()->SetPosition(pos);
    go->AddComponent<SphereCollider>()->radius = r;
    return go;
  }
};

TEST_F(PhysicsTest, RaycastReturnsClosestColliderPointDistanceAndTag) {
  Box("Wall", {0, 0, 10}, {4, 2, 1});
  Sphere("Bat", {0, 0, 5}, 0.5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 20.f, hit));
  EXPECT_EQ(hit.tag, "Enemy");
  EXPECT_EQ(hit.gameObject()->name(), "Bat");
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  // Too short a ray reaches nothing; a ray beside the sphere finds the wall behind it.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, hit));
  ASSERT_TRUE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, 20.f, hit));
  EXPECT_EQ(hit.tag, "Map");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsTest, RayFromInsideAVolumeIgnoresItAndSeesWhatIsAhead) {
  auto* self = Sphere("Hero", {0, 0, 0}, 0.5f, "Player");
  Sphere("Bat", {0, 0, 3}, 0.5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(self->transform()->position(), {0, 0, 1}, 10.f, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Bat");
}

TEST_F(PhysicsTest, MovingTheTransformMovesTheColliderAndDisabledCollidersAreGone) {
  auto* bat = Sphere("Bat", {0, 0, 5}, 0.5f);
  bat->transform()->SetPosition({10, 0, 5});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f));
  bat->transform()->SetPosition({0, 0, 5});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f));
  bat->GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f));
  bat->GetComponent<SphereCollider>()->SetEnabled(true);
  bat->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f));
  // Scale of the object scales the volume.
  bat->SetActive(true);
  bat->transform()->SetPosition({1.5f, 0, 5});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f));
  bat->transform()->localScale = glm::vec3(4.f);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f));
}

// A collider two levels down keeps its pose while nothing above it changes, and follows any
// change of its own offset or of the local fields of its object or a parent, and a new parent.
TEST_F(PhysicsTest, AChildColliderFollowsEveryChangeAboveIt) {
  auto* top = GameObject::Create("Top");
  auto* mid = GameObject::Create("Mid", top->transform());
  auto* leaf = Sphere("Leaf", {0, 0, 0}, 0.5f);
  leaf->transform()->SetParent(mid->transform(), false);
  auto* other = GameObject::Create("Other");
  other->transform()->localPosition = {0, 0, 3};
  auto* sphere = leaf->GetComponent<SphereCollider>();
  // Each row changes one thing; the ray along +z from the origin then meets the sphere's
  // near side at `distance` (0: missed).
  struct Row {
    const char* change;
    std::function<void()> apply;
    float distance;
  };
  const std::vector<Row> rows = {
      {"top moved", [&] { top->transform()->localPosition = {0, 0, 4}; }, 3.5f},
      {"nothing", [] {}, 3.5f},
      {"mid moved", [&] { mid->transform()->localPosition = {0, 0, 2}; }, 5.5f},
      {"top turned", [&] { top->transform()->SetLocalEulerAngles({0, 180, 0}); }, 1.5f},
      {"mid scaled", [&] { mid->transform()->localScale = glm::vec3(0.5f); }, 1.75f},
      {"leaf moved", [&] { leaf->transform()->localPosition = {0, 0, -2}; }, 2.75f},
      {"offset", [&] { sphere->center = {4, 0, 0}; }, 0.f},
      {"offset back", [&] { sphere->center = {0, 0, 0}; }, 2.75f},
      {"top scaled", [&] { top->transform()->localScale = {1, 1, 2}; }, 1.5f},
      {"new parent", [&] { leaf->transform()->SetParent(other->transform(), false); }, 0.5f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.change);
    r.apply();
    RaycastHit hit;
    const bool met = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f, hit);
    EXPECT_EQ(met, r.distance > 0.f);
    if (met) EXPECT_NEAR(hit.distance, r.distance, 1e-3f);
  }
}

TEST_F(PhysicsTest, TriggerFiltersAndLayerMasksWorkBothWays) {
  Box("Zone", {0, 0, 3}, {2, 2, 1}, "Untagged", true);
  auto* bat = Sphere("Bat", {0, 0, 6}, 0.5f);
  bat->layer = 3;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Zone");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f, hit, Physics::AllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "Bat");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f, hit, 1 << 3 ^ Physics::AllLayers, QueryTriggers::Ignore));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.f, hit, 1 << 3, QueryTriggers::Ignore));
}

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothObjectsOnFixedSteps) {
  auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, "Untagged", true);
  auto* hero = Sphere("Hero", {5, 0, 0}, 0.5f, "Player");
  auto* zl = zone->AddComponent<TriggerLog>();
  auto* hl = hero->AddComponent<TriggerLog>();
  Step();
  EXPECT_TRUE(zl->events.empty());
  hero->transform()->SetPosition({1.2f, 0, 0});  // sphere reaches 0.7 < 1: overlapping
  EXPECT_TRUE(zl->events.empty()) << "nothing before the next physics step";
  Step();
  EXPECT_EQ(zl->events, std::vector<std::string>{"enter Hero"});
  EXPECT_EQ(hl->events, std::vector<std::string>{"enter Zone"});
  Step(3);
  EXPECT_EQ(zl->events.size(), 1u) << "staying inside raises nothing more";
  hero->transform()->SetPosition({1.6f, 0, 0});  // 1.1 > 1: apart, boxes' bounds still meet
  Step();
  EXPECT_EQ(zl->events.back(), "exit Hero");
  EXPECT_EQ(hl->events.back(), "exit Zone");
}

TEST_F(PhysicsTest, SwitchingAVolumeOffWhileInsideRaisesExitAndOnAgainRaisesEnter) {
  auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, "Untagged", true);
  auto* hero = Sphere("Hero", {0, 0, 0}, 0.5f, "Player");
  auto* hl = hero->AddComponent<TriggerLog>();
  Step();
  ASSERT_EQ(hl->events, std::vector<std::string>{"enter Zone"});
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  Step();
  EXPECT_EQ(hl->events.back(), "exit Zone");
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(hl->events.back(), "enter Zone");
  // Destroying the volume: the survivor is not left thinking it is inside, nor called with a
  // dangling collider.
  GameObject::Destroy(zone);
  Step(2);
  EXPECT_EQ(hl->events.size(), 3u);
  EXPECT_EQ(Physics::ColliderCount(), 1);
}

// A volume limited to some tags pairs with those only, and follows a tag that changes.
TEST_F(PhysicsTest, AVolumeLimitedToATagPairsOnlyWithThatTag) {
  auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, "Enemy", true);
  zone->GetComponent<BoxCollider>()->SetContactTags({"Player"});
  auto* zl = zone->AddComponent<TriggerLog>();
  auto* other = Sphere("Other", {0.5f, 0, 0}, 0.5f, "Enemy");
  auto* ol = other->AddComponent<TriggerLog>();
  Box("Wall", {-0.5f, 0, 0}, {1, 1, 1}, "Map", true);
  Sphere("Hero", {0, 0.5f, 0}, 0.5f, "Player");
  Step();
  EXPECT_EQ(zl->events, std::vector<std::string>{"enter Hero"});
  EXPECT_EQ(ol->events, std::vector<std::string>{"enter Wall"}) << "others still pair among themselves";
  other->tag = "Player";
  Step();
  EXPECT_EQ(zl->events.back(), "enter Other");
  zone->GetComponent<BoxCollider>()->ClearContactTags();
  Step();
  EXPECT_EQ(zl->events.back(), "enter Wall");
}

// Trigger pairs are found from each trigger's side: among few colliders by testing them one
// by one, in a crowd through the broadphase's tree. Either way a pair of two triggers is
// reported once, bounds that meet without the shapes touching are no pair, and a volume
// limited to a tag sees only that tag.
TEST_F(PhysicsTest, TriggerPairsAreTheSameAmongFewAndInACrowd) {
  for (int crowd : {0, 80}) {
    SCOPED_TRACE("crowd of " + std::to_string(crowd));
    auto* a = Box("A", {0, 0, 0}, {2, 2, 2}, "Untagged", true);
    auto* b = Box("B", {1.5f, 0, 0}, {2, 2, 2}, "Untagged", true);
    auto* hit = Sphere("Hit", {-0.8f, 0, 0}, 0.5f);
    Sphere("Corner", {-1.45f, 1.45f, 0}, 0.5f);  // bounds overlap A's, 0.14 short of its corner
    auto* m = Box("M", {0, -5, 0}, {2, 2, 2}, "Untagged", true);
    m->GetComponent<BoxCollider>()->SetContactTags({"Enemy"});
    Sphere("Low", {0, -5.5f, 0}, 0.5f);
    Sphere("LowHero", {0, -4.5f, 0}, 0.5f, "Player");
    for (int i = 0; i < crowd; ++i) Sphere("Far", {20.f + 2.f * static_cast<float>(i), 0, 0}, 0.5f);
    auto* al = a->AddComponent<TriggerLog>();
    auto* bl = b->AddComponent<TriggerLog>();
    auto* hl = hit->AddComponent<TriggerLog>();
    auto* ml = m->AddComponent<TriggerLog>();
    Step(2);
    EXPECT_EQ(al->events, (std::vector<std::string>{"enter B", "enter Hit"}));
    EXPECT_EQ(bl->events, std::vector<std::string>{"enter A"});
    EXPECT_EQ(hl->events, std::vector<std::string>{"enter A"});
    EXPECT_EQ(ml->events, std::vector<std::string>{"enter Low"});
    b->transform()->SetPosition({5, 0, 0});
    Step(2);
    EXPECT_EQ(al->events.back(), "exit B");
    EXPECT_EQ(bl->events, (std::vector<std::string>{"enter A", "exit A"}));
    Engine::Instance().Reset();
  }
}

TEST_F(PhysicsTest, TwoSolidsRaiseNoTriggerEvents) {
  auto* a = Sphere("A", {0, 0, 0}, 1.f);
  Sphere("B", {0.5f, 0, 0}, 1.f);
  auto* log = a->AddComponent<TriggerLog>();
  Step(2);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingColliders) {
  Sphere("Near", {1, 0, 0}, 0.5f);
  Sphere("Far", {5, 0, 0}, 0.5f);
  auto found = Physics::OverlapSphere({0, 0, 0}, 0.6f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject()->name(), "Near");
}

class CharacterTest : public PhysicsTest {
 protected:
  CharacterController* MakeHero(glm::vec3 pos) {
    auto* go = GameObject::Create("Hero");
    go->tag = "Player";
    go->transform()->SetPosition(pos);
    auto* cc = go->AddComponent<CharacterController>();
    cc->radius = 0.5f;
    cc->height = 2.f;
    cc->center = {0, 1, 0};
    return cc;
  }
};

TEST_F(CharacterTest, MovesFreelyAndStopsAtAWall) {
  Box("Wall", {0, 1, 5}, {10, 2, 1});
  auto* cc = MakeHero({0, 0, 0});
  EXPECT_EQ(cc->Move({0, 0, 2}), CharacterController::None);
  EXPECT_NEAR(cc->transform()->position().z, 2.f, 1e-4f);
  EXPECT_EQ(cc->Move({0, 0, 5}), CharacterController::Sides);
  // Wall face at z = 4.5, capsule radius 0.5: stops just short of 4.
  EXPECT_NEAR(cc->transform()->position().z, 4.f, 0.05f);
  EXPECT_LE(cc->transform()->position().z, 4.f);
  // Touching the wall it can still leave it.
  EXPECT_EQ(cc->Move({0, 0, -1}), CharacterController::None);
  EXPECT_NEAR(cc->transform()->position().z, 3.f, 0.06f);
}

TEST_F(CharacterTest, SlidesAlongAWallItMeetsAtAnAngle) {
  Box("Wall", {0, 1, 5}, {20, 2, 1});
  auto* cc = MakeHero({0, 0, 3.9f});
  cc->Move({2, 0, 2});
  glm::vec3 p = cc->transform()->position();
  EXPECT_LE(p.z, 4.f);
  EXPECT_GT(p.x, 1.8f) << "the sideways part of the motion is kept";
}

TEST_F(CharacterTest, OnlyMapGeometryBlocksTheMover) {
  Sphere("Bat", {0, 1, 2}, 0.5f, "Enemy");
  Box("Zone", {0, 1, 3}, {4, 2, 1}, "Map", true);
  auto* cc = MakeHero({0, 0, 0});
  cc->Move({0, 0, 5});
  EXPECT_NEAR(cc->transform()->position().z, 5.f, 1e-4f);
}

TEST_F(CharacterTest, StopsInACorner) {
  Box("WallN", {0, 1, 5}, {20, 2, 1});
  Box("WallE", {5, 1, 0}, {1, 2, 20});
  auto* cc = MakeHero({3.5f, 0, 3.5f});
  cc->Move({3, 0, 3});
  glm::vec3 p = cc->transform()->position();
  EXPECT_LE(p.x, 4.f + 1e-3f);
  EXPECT_LE(p.z, 4.f + 1e-3f);
}

// A mover's box in the broadphase is brought up to date only before something reads it: a ray
// cast right after a move, and the next physics step's trigger pairs, must see it where it
// went, however far, and the move after that must still start from there.
TEST_F(CharacterTest, RaysAndTriggersSeeAMoverWhereItsMovesTookIt) {
  auto* zone = Box("Zone", {20, 1, 0}, {2, 2, 2}, "Untagged", true);
  auto* zl = zone->AddComponent<TriggerLog>();
  auto* cc = MakeHero({0, 0, 0});
  Step();
  cc->Move({10, 0, 0});
  cc->Move({10, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({20, 1, -5}, {0, 0, 1}, 10.f, hit, Physics::AllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "Hero");
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
  EXPECT_FALSE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10.f, hit, Physics::AllLayers, QueryTriggers::Ignore)) << "nothing left behind";
  Step();
  EXPECT_EQ(zl->events, std::vector<std::string>{"enter Hero"});
  cc->Move({-20, 0, 0});
  Step();
  EXPECT_EQ(zl->events, (std::vector<std::string>{"enter Hero", "exit Hero"}));
  ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10.f, hit, Physics::AllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "Hero");
}

}  // namespace

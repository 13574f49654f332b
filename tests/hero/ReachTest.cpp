// A tap or an up swipe toward the hero's target, delivered as pointer events through the
// engine's input, from around the border of reach: the step ends in reach (a dash then
// strikes), whatever the size of the target's body, and only a wall or another monster stops
// it short.
#include <ostream>

#include "HeroWorld.h"
#include "game/services/RemoteConfig.h"

namespace {

enum class Gesture { Tap, SwipeUp };
enum class InTheWay { Nothing, Wall, Monster };

struct ReachCase {
  const char* name;
  float radius;  // the target's body; its reach adds 1 (scale) + 1.4 (weapon and hero)
  float from;    // the hero's ground distance from the target's centre
  Gesture gesture;
  InTheWay inTheWay = InTheWay::Nothing;
  float height = 0.f;  // of the target's pivot above the ground
};

std::ostream& operator<<(std::ostream& o, const ReachCase& c) { return o << c.name; }

// Reach r = 2.4 + radius. The knee-height ray (r - 0.5 long) meets a capsule of radius R,
// whose lower cap is centred at R, at R' = sqrt(0.8 R - 0.16) from the axis: it meets the
// body from r - 0.5 + R' out, which is past the border of reach (r + 0.2) once R > 0.81.
// The demons (0.85, like the stout rows) leave a gap of 0.021 there; the slim rows none.
const ReachCase kCases[] = {
    {"StoutJustOutsideReachTap", 0.85f, 3.46f, Gesture::Tap},
    {"StoutJustOutsideReachSwipeUp", 0.85f, 3.46f, Gesture::SwipeUp},
    {"StoutAtTheBorderTap", 0.85f, 3.45f, Gesture::Tap},
    {"StoutInsideReachTap", 0.85f, 3.0f, Gesture::Tap},
    {"StoutFarTap", 0.85f, 5.6f, Gesture::Tap},
    {"StoutFarSwipeUp", 0.85f, 4.9f, Gesture::SwipeUp},
    {"SlimJustOutsideReachTap", 0.3f, 2.95f, Gesture::Tap},
    {"SlimInsideReachTap", 0.3f, 2.5f, Gesture::Tap},
    {"SlimFarTap", 0.3f, 5.f, Gesture::Tap},
    {"RaisedPivotTap", 0.3f, 5.f, Gesture::Tap, InTheWay::Nothing, 1.f},
    {"StoutWallInTheWayTap", 0.85f, 6.f, Gesture::Tap, InTheWay::Wall},
    {"StoutWallInTheWaySwipeUp", 0.85f, 6.f, Gesture::SwipeUp, InTheWay::Wall},
    {"SlimOtherMonsterInTheWayTap", 0.3f, 6.f, Gesture::Tap, InTheWay::Monster},
};

class ReachTest : public HeroWorld, public ::testing::WithParamInterface<ReachCase> {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    engine::Input::Reset();
    pad->readDeviceInput = true;
    pad->isEnable = true;
    pad->allowNextBack = pad->allowUpDown = true;
    RemoteConfig::CONFIG.enablePadSwipe = true;
  }
  void TearDown() override {
    engine::Input::Reset();
    HeroWorld::TearDown();
  }

  // One pointer event a frame, as a finger on the screen gives them.
  void Pointer(engine::PointerPhase phase, glm::vec2 at) {
    engine::Input::PushPointer({phase, at, 0});
    Frames(1);
  }
  void Deliver(Gesture g) {
    const glm::vec2 at(540.f, 700.f);
    Pointer(engine::PointerPhase::Down, at);
    if (g == Gesture::SwipeUp) {
      Pointer(engine::PointerPhase::Drag, at + glm::vec2(0.f, 120.f));
      Pointer(engine::PointerPhase::Drag, at + glm::vec2(0.f, 240.f));
      Pointer(engine::PointerPhase::Up, at + glm::vec2(0.f, 240.f));
    } else {
      Pointer(engine::PointerPhase::Up, at);
    }
  }
  float GroundDistance(const glm::vec3& a, const glm::vec3& b) const { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

TEST_P(ReachTest, AStepTowardTheTargetEndsInReachUnlessSomethingElseStopsIt) {
  const ReachCase& c = GetParam();
  FakeMonster* target = AddMonster({0, c.height, 0}, 1e6f, c.radius);
  FakeMonster* other = nullptr;
  if (c.inTheWay == InTheWay::Wall) {
    auto* wall = engine::GameObject::Create("Rock");
    wall->tag = "Map";
    wall->transform()->SetPosition({4.f, 1, 0});
    wall->AddComponent<engine::BoxCollider>()->size = {0.4f, 2, 4};
  }
  SpawnHero({c.from, 0, 0});
  ASSERT_EQ(hero->monsterTarget.get(), target);
  // Come after the hero chose its target: nearer, but not the one it fights.
  if (c.inTheWay == InTheWay::Monster) other = AddMonster({4.f, 0, 0.3f}, 1e6f, 0.5f);
  const float reach = hero->rangeAttackWithMonter;
  ASSERT_NEAR(reach, 2.4f + c.radius, 1e-5f);
  const float border = reach + 0.2f;  // the attack's own reach test

  Deliver(c.gesture);
  const bool blocked = c.inTheWay != InTheWay::Nothing;
  const bool inReachAtOnce = c.from <= border;
  // The step takes 0.4 s; a dash's swing lands within the next 0.5 s.
  Seconds(1.2f);
  const glm::vec3 p = HeroPos();
  const float d = GroundDistance(p, target->transform()->position());
  EXPECT_EQ(p.y, 0.f);
  EXPECT_GE(d, c.radius + 0.4f) << "never inside the target's body";
  if (inReachAtOnce && c.gesture == Gesture::Tap)
    EXPECT_NEAR(d, c.from, 1e-5f) << "in reach a tap strikes where the hero stands";
  if (blocked) {
    EXPECT_GT(d, border) << "the obstacle stops the step short of reach";
    EXPECT_TRUE(target->blows.empty());
    EXPECT_TRUE(InIdle());
    EXPECT_EQ(machine->moveState->hit.tag, c.inTheWay == InTheWay::Wall ? "Map" : "Enemy");
    if (other) EXPECT_TRUE(other->blows.empty());
    return;
  }
  EXPECT_LE(d, border) << "the step ends in reach";
  if (c.gesture == Gesture::Tap) {
    EXPECT_EQ(target->blows.size(), 1u) << "the tap's swing lands";
  } else {
    EXPECT_TRUE(target->blows.empty()) << "a swipe does not strike";
    EXPECT_TRUE(InIdle());
    // And from there a tap strikes without moving.
    Deliver(Gesture::Tap);
    Seconds(1.f);
    EXPECT_EQ(target->blows.size(), 1u);
    EXPECT_NEAR(GroundDistance(HeroPos(), target->transform()->position()), d, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReachTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

}  // namespace

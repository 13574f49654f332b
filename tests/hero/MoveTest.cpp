#include <numbers>

#include "HeroWorld.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Reach against a stand-in monster: weapon 1 + hero radius 0.4 + monster radius 0.5 + scale 1.
constexpr float kReach = 2.9f;

float AngleOf(glm::vec3 p) { return std::atan2(p.z, p.x); }

class MoveTest : public HeroWorld {};

TEST_F(MoveTest, RollAngleAtTheReferenceRadiusAndItsClamps) {
  AddMonster({0, 0, 0});
  SpawnHero({5, 0, 0});
  HeroMoveState* move = machine->moveState.get();
  ASSERT_NEAR(hero->rangeAttackWithMonter, kReach, 1e-5f);
  struct Case {
    float d;
    float turn;  // expected angle, radians
  } cases[] = {
      {3.f, 2 * kPi / 7},             // reference radius: one seventh of a turn
      {4.f, 2 * kPi / 7 * 3 / 4},     // scaled by radius / distance
      {40.f, 2 * kPi / 20},           // far: at least a twentieth
      {30.f, 2 * kPi / 20},
  };
  for (const Case& c : cases) {
    for (auto dir : {PlayerDirection::LEFT, PlayerDirection::RIGHT}) {
      glm::vec3 from(c.d * std::cos(0.3f), 0, c.d * std::sin(0.3f));
      move->GetTargetPosTarget(dir, {0, 0, 0}, from);
      float want = 0.3f + (dir == PlayerDirection::LEFT ? -c.turn : c.turn);
      EXPECT_NEAR(AngleOf(move->posNext), want, 1e-4f) << "d " << c.d;
      EXPECT_NEAR(glm::length(move->posNext), c.d, 1e-4f) << "the distance is kept";
      EXPECT_EQ(move->posNext.y, 0.f);
    }
  }
  // Very close (inside reach): at most a quarter turn, and pushed back out to reach.
  move->GetTargetPosTarget(PlayerDirection::LEFT, {0, 0, 0}, {1.f, 0, 0});
  EXPECT_NEAR(AngleOf(move->posNext), -kPi / 2, 1e-4f);
  EXPECT_NEAR(glm::length(move->posNext), kReach, 1e-4f);
  // Behind the target (negative z): the angle is signed, so left still turns the same way.
  move->GetTargetPosTarget(PlayerDirection::RIGHT, {0, 0, 0}, {0, 0, -3.f});
  EXPECT_NEAR(AngleOf(move->posNext), -kPi / 2 + 2 * kPi / 7, 1e-4f);
}

TEST_F(MoveTest, ARollTravelsTheArcChordAndKeepsTheDistance) {
  AddMonster({0, 0, 0});
  SpawnHero({5, 0, 0});
  Swipe(HandAction::HAction::Left);
  EXPECT_TRUE(InMove());
  ASSERT_TRUE(RunUntil([&] { return InIdle(); }, 1.f));
  glm::vec3 p = HeroPos();
  EXPECT_NEAR(glm::length(p), 5.f, 1e-3f);
  EXPECT_NEAR(AngleOf(p), -2 * kPi / 7 * 3 / 5, 1e-3f);
  EXPECT_EQ(p.y, 0.f);
  EXPECT_EQ(tutSteps, std::vector<int>{1}) << "a roll reports the move step";
}

TEST_F(MoveTest, UpAndDownStepsAndTheObstacleRay) {
  AddMonster({0, 0, 0});
  SpawnHero({8, 0, 0});
  Swipe(HandAction::HAction::Up);
  ASSERT_TRUE(RunUntil([&] { return InIdle(); }, 1.f));
  EXPECT_NEAR(HeroPos().x, 6.f, 1e-4f) << "a free up step covers its length";
  Swipe(HandAction::HAction::Down);
  ASSERT_TRUE(RunUntil([&] { return InIdle(); }, 1.f));
  EXPECT_NEAR(HeroPos().x, 8.f, 1e-4f);

  // From 4.2 the step aims at 2.2 but the ray (reach - 0.5 = 2.4 long) meets the monster's
  // body (surface at 0.5) once the hero is within 2.9 of the centre.
  hero->transform()->SetPosition({4.2f, 0, 0});
  Swipe(HandAction::HAction::Up);
  ASSERT_TRUE(RunUntil([&] { return InIdle(); }, 1.f));
  EXPECT_NEAR(HeroPos().x, 2.9f, 0.1f);
  EXPECT_GT(HeroPos().x, 2.85f);
  EXPECT_EQ(machine->moveState->hit.tag, "Enemy");

  // Closer than the step length: it aims at the centre and the ray stops it at once.
  hero->transform()->SetPosition({1.5f, 0, 0});
  Swipe(HandAction::HAction::Up);
  Frames(1);  // steps begin in the state's frame update
  EXPECT_TRUE(InIdle());
  EXPECT_NEAR(machine->moveState->posNext.x, 0.f, 1e-5f);
  EXPECT_NEAR(HeroPos().x, 1.5f, 1e-5f);
}

TEST_F(MoveTest, ALowMonsterStopsAStepToo) {
  // A turtle: a ball of radius 0.55 sitting at 0.4, well below the hero's chest.
  auto* m = AddMonster({0, 0, 0});
  auto* cc = m->gameObject()->GetComponent<engine::CharacterController>();
  cc->height = 0.8f;
  cc->center = {0, 0.4f, 0};
  SpawnHero({2.5f, 0, 0});
  Swipe(HandAction::HAction::Up);
  Frames(1);
  EXPECT_TRUE(InIdle());
  EXPECT_EQ(machine->moveState->hit.tag, "Enemy");
  EXPECT_NEAR(HeroPos().x, 2.5f, 1e-5f);
}

TEST_F(MoveTest, AWallStopsAStep) {
  AddMonster({0, 0, 0});
  auto* wall = engine::GameObject::Create("Rock");
  wall->tag = "Map";
  wall->transform()->SetPosition({-7, 1, 0});
  wall->AddComponent<engine::BoxCollider>()->size = {1, 2, 6};
  SpawnHero({-3.5f, 0, 0});
  Swipe(HandAction::HAction::Down);  // away from the monster, toward the rock at -6.5
  ASSERT_TRUE(RunUntil([&] { return InIdle(); }, 1.f));
  EXPECT_NEAR(HeroPos().x, -4.1f, 0.1f) << "stopped when the rock came within the ray";
  EXPECT_EQ(machine->moveState->hit.tag, "Map");
}

TEST_F(MoveTest, AFarDashCoversTheDashRangeAndDoesNotAttack) {
  auto* m = AddMonster({0, 0, 0});
  SpawnHero({10, 0, 0});
  Swipe(HandAction::HAction::Click);
  ASSERT_TRUE(InMove());
  ASSERT_TRUE(RunUntil([&] { return !InMove(); }, 1.f));
  EXPECT_TRUE(InIdle());
  EXPECT_NEAR(HeroPos().x, 7.f, 1e-4f);
  Seconds(1.f);
  EXPECT_TRUE(m->blows.empty());
  EXPECT_EQ(tutSteps.front(), 0) << "a dash reports the attack step";
}

TEST_F(MoveTest, ANearDashEndsInsideReachAndAttacks) {
  // A slim monster (radius 0.3, reach 2.7): the ray (2.2 long) never meets it on the way.
  auto* m = AddMonster({0, 0, 0}, 1e6f, 0.3f);
  SpawnHero({5, 0, 0});
  Swipe(HandAction::HAction::Click);
  ASSERT_TRUE(RunUntil([&] { return !InMove(); }, 1.f));
  EXPECT_TRUE(InAttack());
  EXPECT_NEAR(HeroPos().x, 2.7f - 0.1f, 1e-4f);
  EXPECT_EQ(hero->animator->currentStateName(), "Attack1");
  Seconds(0.6f);
  EXPECT_EQ(m->blows.size(), 1u) << "the dash's own swing lands";
}

TEST_F(MoveTest, ADashStoppedByItsTargetsBodyWithinReachStillAttacks) {
  // A stout monster (radius 0.5): the ray meets its body 0.1 before the dash's end point,
  // where the hero is already within reach.
  auto* m = AddMonster({0, 0, 0});
  SpawnHero({5, 0, 0});
  Swipe(HandAction::HAction::Click);
  ASSERT_TRUE(RunUntil([&] { return !InMove(); }, 1.f));
  EXPECT_TRUE(InAttack());
  EXPECT_LE(HeroPos().x, kReach + 0.2f);
  Seconds(0.6f);
  EXPECT_EQ(m->blows.size(), 1u);
}

TEST_F(MoveTest, AQueuedDirectionStartsInTheArrivalFrame) {
  AddMonster({0, 0, 0});
  SpawnHero({5, 0, 0});
  Swipe(HandAction::HAction::Left);
  Frames(1);
  glm::vec3 firstEnd = machine->moveState->posNext;
  Frames(2);
  Swipe(HandAction::HAction::Up);
  Swipe(HandAction::HAction::Right);  // the latest swipe wins
  EXPECT_EQ(machine->queueDirection.size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return machine->moveState->playerDirectionCurrent == PlayerDirection::RIGHT; }, 1.f));
  EXPECT_TRUE(InMove());
  EXPECT_TRUE(machine->moveState->isDoingMoveToTarget);
  EXPECT_NEAR(glm::distance(HeroPos(), firstEnd), 0.f, 1e-5f) << "the hero stands on the first step's end";
  ASSERT_TRUE(RunUntil([&] { return InIdle(); }, 1.f));
  EXPECT_NEAR(AngleOf(HeroPos()), 0.f, 1e-3f) << "left then right comes back";
}

TEST_F(MoveTest, WithNoMonsterASwipeFallsBackToIdleAndTheSearchRetriesEverySecond) {
  SpawnHero({5, 0, 0});
  int before = searches;
  Swipe(HandAction::HAction::Left);
  EXPECT_TRUE(InIdle());
  Swipe(HandAction::HAction::Click);
  Swipe(HandAction::HAction::Click);
  int afterTaps = searches;
  EXPECT_GT(afterTaps, before);
  Seconds(3.05f);
  // One pending retry at most, however many searches failed: one per second.
  EXPECT_EQ(searches - afterTaps, 3);
  AddMonster({0, 0, 0});
  Seconds(1.05f);
  EXPECT_NE(hero->monsterTarget.get(), nullptr);
}

TEST_F(MoveTest, ATapWhileMovingIsLost) {
  auto* m = AddMonster({0, 0, 0});
  SpawnHero({2.5f, 0, 0});
  Swipe(HandAction::HAction::Right);
  Frames(2);
  Swipe(HandAction::HAction::Click);
  EXPECT_EQ(machine->queueDirection.size(), 0u);
  ASSERT_TRUE(RunUntil([&] { return InIdle(); }, 1.f));
  Seconds(1.f);
  EXPECT_TRUE(m->blows.empty());
}

TEST_F(MoveTest, TheTutorialSwallowsTheGestureItDoesNotTeach) {
  AddMonster({0, 0, 0});
  SpawnHero({8, 0, 0});
  auto hint = [&](TutHint h, bool on) { battle.hints[static_cast<int>(h)] = on; };
  battle.tutorial = true;
  hint(TutHint::ALL, true);
  hint(TutHint::ATTACK, true);  // the attack hint is up: only a tap is accepted
  Swipe(HandAction::HAction::Left);
  Frames(1);
  EXPECT_TRUE(InIdle());
  EXPECT_NEAR(HeroPos().x, 8.f, 1e-6f);
  Swipe(HandAction::HAction::Click);  // the tap it asks for dashes
  Frames(1);
  EXPECT_TRUE(machine->moveState->isDoingMoveToTarget);
  ASSERT_TRUE(RunUntil([&] { return !InMove(); }, 1.f));
  hint(TutHint::ATTACK, false);  // now the move hint: a tap out of reach is swallowed, a swipe is taken
  hint(TutHint::MOVE, true);
  hero->transform()->SetPosition({9, 0, 0});
  Swipe(HandAction::HAction::Click);
  Frames(1);
  EXPECT_TRUE(InIdle());
  EXPECT_NEAR(HeroPos().x, 9.f, 1e-6f);
  Swipe(HandAction::HAction::Up);
  Frames(1);
  EXPECT_TRUE(machine->moveState->isDoingMoveToTarget);
}

TEST_F(MoveTest, SwipesAndTapsWhileDeadAreIgnored) {
  AddMonster({0, 0, 0});
  SpawnHero({5, 0, 0});
  hero->Attacked(5000.f);
  ASSERT_TRUE(hero->isDead);
  Swipe(HandAction::HAction::Left);
  Swipe(HandAction::HAction::Click);
  EXPECT_EQ(machine->currentState.get(), machine->deadState.get());
  EXPECT_NEAR(HeroPos().x, 5.f, 1e-6f);
}

}  // namespace

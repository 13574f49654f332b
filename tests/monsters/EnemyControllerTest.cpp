/*
 * Checks how an EnemyController picks its next target and cycles through idling, moving and
 * striking. MakeEnemy builds the object by hand, one Frames call lets the controller set itself
 * up, and only then do the tests take enemyStateController from it. Some tests then call
 * GetTargetNext directly, which gives a position without waiting for a walk, while the state test
 * runs frames and watches the zone and strike objects switch.
 */
#include "MonsterWorld.h"
#include "engine/physics/Collider.h"
#include "game/monsters/EnemyController.h"
#include "game/monsters/EnemyStates.h"

namespace {
// Wires the enemy in code instead of loading a prefab. The fields are filled before the caller's
// first Frames call, so setup sees them. chaseHero selects between targeting the hero and
// wandering.
EnemyController* MakeEnemy(glm::vec3 pos, bool chaseHero, const BattleContext& battle) {
  auto* go = engine::GameObject::Create("Enemy");
  go->tag = "Enemy";
  go->transform()->SetPosition(pos);
  auto* zone = engine::GameObject::Create("Zone", go->transform());
  zone->AddComponent<engine::BoxCollider>()->isTrigger = true;
  auto* strike = engine::GameObject::Create("Strike", go->transform());
  strike->SetActive(false);
  auto* e = go->AddComponent<EnemyController>();
  e->battle = battle;
  e->objZoneAttack = zone;
  e->objTriggerAttack = strike;
  e->isActiveAttackTarget = chaseHero;
  e->speed = 2.f;
  e->rangerAttack = 1.5f;
  e->timeCastAttack = 0.5f;
  return e;
}
}  // namespace

TEST_F(MonsterWorld, EnemyUnitWalksTowardsTheHeroByAtMostItsStepAndStopsShortOfIt) {
  MakeHero({0, 0, 0});
  auto* e = MakeEnemy({0, 0, 10}, true, Battle());
  Frames(1);
  auto* machine = e->enemyStateController.get();
  ASSERT_TRUE(machine && machine->isInit);
  EXPECT_EQ(machine->currentState.get(), machine->idleState.get());
  EXPECT_FALSE(e->objZoneAttack->activeSelf());
  // Far away: one step of distanceMaxMoveToPlayer (3) towards the hero.
  EXPECT_NEAR(glm::distance(machine->GetTargetNext(), glm::vec3(0, 0, 7)), 0.f, 1e-4f);
  e->transform()->SetPosition({0, 0, 2.5f});
  // The full step of 3 from z = 2.5 would overshoot the hero, so the target is held at
  // rangerAttack, 1.5 away.
  EXPECT_NEAR(glm::distance(machine->GetTargetNext(), glm::vec3(0, 0, 1.5f)), 0.f, 1e-4f);
  // Too close: it steps back out to its reach.
  e->transform()->SetPosition({0, 0, 1.f});
  EXPECT_NEAR(glm::distance(machine->GetTargetNext(), glm::vec3(0, 0, 1.5f)), 0.f, 1e-4f);
}

TEST_F(MonsterWorld, EnemyUnitIdlesThenMovesThenStrikesWhenItsProbeMeetsTheHero) {
  MakeHero({0, 0, 0});
  auto* e = MakeEnemy({0, 0, 4}, true, Battle());
  Frames(1);
  auto* machine = e->enemyStateController.get();
  Seconds(3.1f);  // the idle wait (1 to 3 s) has ended and decided
  EXPECT_NE(machine->currentState.get(), machine->idleState.get());
  bool zoneSeen = false, strikeSeen = false, backToIdle = false;
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    // The flags accumulate because both objects are on for only part of the cycle, so a single
    // look at the end would miss them.
    zoneSeen |= e->objZoneAttack->activeSelf();
    strikeSeen |= e->objTriggerAttack->activeSelf();
    // Idle counts only after the strike was seen, otherwise an idle spell before the attack would
    // end the loop early. The 400 frames cap the wait at 8 seconds.
    if (strikeSeen && machine->currentState.get() == machine->idleState.get()) {
      backToIdle = true;
      break;
    }
  }
  EXPECT_TRUE(zoneSeen);
  EXPECT_TRUE(strikeSeen);
  EXPECT_TRUE(backToIdle);
  EXPECT_FALSE(e->objTriggerAttack->activeSelf());
  EXPECT_LT(e->transform()->position().z, 4.f);
}

TEST_F(MonsterWorld, WanderingEnemyStopsItsTargetShortOfAnArenaWall) {
  auto* wall = engine::GameObject::Create("Wall");
  wall->tag = "Map";
  wall->transform()->SetPosition({0, 0, 3});
  // One unit thick and centred on z = 3, so the near face lies at 2.5. The width of 40 keeps
  // wandering picks of up to 20 from passing beside it.
  wall->AddComponent<engine::BoxCollider>()->size = {40, 4, 1};
  auto* e = MakeEnemy({0, 0, 0}, false, Battle());
  e->distanceRandomMove = 20.f;
  Frames(1);
  auto* machine = e->enemyStateController.get();
  // Seeding after the setup frame keeps random draws made during setup out of the sequence that
  // the second loop has to replay.
  engine::Random::InitState(3);
  for (int i = 0; i < 40; ++i) {
    const glm::vec3 p = machine->GetTargetNext();
    EXPECT_LT(p.z, 2.5f) << i;  // never past the wall's near face
    EXPECT_FLOAT_EQ(p.y, 0.f);
  }
  // The same picks without the wall do reach beyond it.
  wall->SetActive(false);
  engine::Random::InitState(3);
  int beyond = 0;
  for (int i = 0; i < 40; ++i) beyond += machine->GetTargetNext().z > 2.5f;
  // Proves the first loop was held back by the wall, not merely lucky with short picks.
  EXPECT_GT(beyond, 5);
}

TEST_F(MonsterWorld, EnemyUnitHasNoFixedStepLogic) {
  auto* e = MakeEnemy({0, 0, 0}, false, Battle());
  Frames(1);
  EXPECT_THROW(e->enemyStateController->FixUpdateState(), std::logic_error);
}

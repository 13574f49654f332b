/*
 * Pins down the rules of MonsterBase and its damage volumes: stats, death, hunting, attacking,
 * restarting and walking round obstacles. Most tests spawn a monster from MonsterJson with the
 * Species numbers, run simulated time and read the monster's public state, the gold log or the
 * hero's lost hit points. That prefab has no Animator, so tests call OnDelayAttack, OnAttack and
 * OnAnimDone themselves where a clip would. Waits sit slightly before or after a deadline, so
 * changing a delay in the game code can break them.
 */
#include <cmath>

#include "MonsterWorld.h"
#include "engine/physics/Collider.h"
#include "game/core/EventDispatcher.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterZoneAttack.h"

using engine::Json;

// Stage 3 gives two growth steps and turn 2 a factor of 1.3. Hit points are (100 + 50 * 2) * 1.3 =
// 260, and attack is (10 + 2 * 2) * 1.3 * 0.5 = 9.1. The last argument, 1.5, scales distances and
// speed but leaves the delays alone: hunt range becomes 45, while the animation delay stays 0.8.
TEST_F(MonsterWorld, StatsFollowStageTurnAndUnit) {
  EnemyData d = Species();
  GameData::userData.levelCampaginComplete = 21;  // factor 0.5
  MonsterDataInGame m(d, 3, 2, 1.5f);
  const float turn = 0.15f * 2 + 1;
  EXPECT_FLOAT_EQ(m.hp, 1.f * (100.f + 50.f * 2) * turn);
  EXPECT_FLOAT_EQ(m.atk, 1.f * (10.f + 2.f * 2) * turn * 0.5f);
  EXPECT_FLOAT_EQ(m.huntRange, 30.f * 1.5f);
  EXPECT_FLOAT_EQ(m.moveSpeed, 2.f * 1.5f);
  EXPECT_FLOAT_EQ(m.atkDelay, 1.f);
  EXPECT_FLOAT_EQ(m.GetAtkRangeBySkill(0), 2.f * 1.5f);
  EXPECT_FLOAT_EQ(m.GetAnimDelayBySkill(0), 0.8f);
  // Skills past the data are an error, not a read past the end.
  EXPECT_THROW(m.GetAtkRangeBySkill(1), std::out_of_range);
  EXPECT_THROW(m.GetAnimDelayBySkill(-1), std::out_of_range);
  EXPECT_THROW(MonsterDataInGame(static_cast<const EnemyData*>(nullptr), 1, 0, 1.f), std::invalid_argument);
}

// The cases sit on both sides of each step. At stage 1 and turn 0 the unsoftened attack is exactly
// 10, so 10 completed stages give 2.5, 11 give about 3.33 and 21 give 5.
TEST_F(MonsterWorld, DamageSoftensByCompletedStages) {
  const struct {
    int completed;
    float factor;
  } cases[] = {{0, 0.25f}, {10, 0.25f}, {11, 1.f / 3.f}, {20, 1.f / 3.f}, {21, 0.5f}, {60, 0.5f}};
  for (const auto& c : cases) {
    GameData::userData.levelCampaginComplete = c.completed;
    MonsterDataInGame m(Species(), 1, 0, 1.f);
    EXPECT_NEAR(m.atk, 10.f * c.factor, 1e-5f) << "completed " << c.completed;
  }
}

// The fraction is dropped, not rounded: 2% of 149 is 2.98 and pays 2, while 150 pays exactly 3. A
// bonus of 0 still makes one payment, of 0.
TEST_F(MonsterWorld, KillPaysTwoPercentOfTheStageBonusTruncated) {
  const struct {
    int bonus;
    double paid;
  } cases[] = {{49, 0}, {50, 1}, {149, 2}, {150, 3}, {0, 0}};
  for (const auto& c : cases) {
    // The log grows across spawns, so it is emptied for the size check to count this kill alone.
    goldPaid.clear();
    goldBonus = c.bonus;
    auto* m = Spawn(MonsterJson("MonsterSkeleton"), {0, 0, 5}, Species());
    EXPECT_TRUE(m->Attacked(1e6f, false));
    ASSERT_EQ(goldPaid.size(), 1u) << "bonus " << c.bonus;
    EXPECT_EQ(goldPaid[0], c.paid) << "bonus " << c.bonus;
  }
}

TEST_F(MonsterWorld, DeathIsAnnouncedHalfASecondLaterOnce) {
  int deaths = 0;
  EventDispatcher::Instance()->RegisterListener(
      EventID::MONSTER_DEAD, EventListener(nullptr, "count", [&](engine::Component*, const void*) { ++deaths; }));
  auto* m = Spawn(MonsterJson("MonsterSkeleton"), {0, 0, 5}, Species());
  EXPECT_TRUE(m->Attacked(40.f, false));
  EXPECT_TRUE(m->isLive);
  EXPECT_FLOAT_EQ(m->hp, 60.f);
  m->Attacked(60.f, false);  // exactly zero kills
  EXPECT_FALSE(m->isLive);
  EXPECT_EQ(m->curState, "die");
  // The two waits bracket the half second: nothing at 0.4 s, one notice by 0.6 s.
  Seconds(0.4f);
  EXPECT_EQ(deaths, 0);
  Seconds(0.2f);
  EXPECT_EQ(deaths, 1);
  // Blows on the dead body change nothing: no second kill pay, no second notice.
  EXPECT_FALSE(m->Attacked(60.f, false));
  EXPECT_FLOAT_EQ(m->hp, 0.f);
  // Long enough for a second delayed notice to arrive, had the blow on the body started one.
  Seconds(1.f);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(goldPaid.size(), 1u);
}

TEST_F(MonsterWorld, DieAnimationEndSinksTheBodyThenPutsTheMonsterAway) {
  auto* m = Spawn(MonsterJson("MonsterSkeleton"), {0, 0, 5}, Species());
  m->Attacked(1e6f, false);
  // The die state does not put the monster away by itself. This event starts the sinking, which
  // takes the model 2 units down in about a second, and only then is the object deactivated.
  m->OnAnimDone();  // the die clip's last event
  Seconds(0.5f);
  EXPECT_TRUE(m->gameObject()->activeSelf());
  EXPECT_LT(m->goMonster->transform()->localPosition.y, -0.5f);
  Seconds(0.6f);
  EXPECT_FALSE(m->gameObject()->activeSelf());
  EXPECT_NEAR(m->goMonster->transform()->localPosition.y, -2.f, 1e-3f);
}

// A monster object can be used again, so whatever death changes must be undone by StartMonster.
// The test kills, waits for the body to be put away, then restarts the same object.
TEST_F(MonsterWorld, RestartAfterDeathRestoresMoverColliderBodyAndHitPoints) {
  auto* m = Spawn(MonsterJson("MonsterSkeleton"), {0, 0, 5}, Species());
  auto* mover = m->_charactor.get();
  auto* capsule = m->_collider.get();
  // The prefab carries both a CharacterController and a CapsuleCollider. The two references must
  // not end up on the same component, since death treats them differently: the mover's centre is
  // shifted far down, the capsule is disabled.
  ASSERT_NE(mover, capsule);
  // Saved before the kill, because death overwrites the centre that the restart has to bring back.
  const glm::vec3 home = mover->center;
  const int firstId = m->battleId;
  m->Attacked(1e6f, false);
  EXPECT_EQ(mover->center, glm::vec3(0, -100, 0));
  EXPECT_FALSE(capsule->enabled());
  m->OnAnimDone();
  Seconds(1.2f);
  ASSERT_FALSE(m->gameObject()->activeSelf());

  // Stage 2 instead of 1, so the new hit points, 100 + 50 * 1 = 150, show that the new data is
  // used and not the old one refilled.
  m->StartMonster(Battle(), MonsterDataInGame(Species(), 2, 0, 1.f));
  EXPECT_TRUE(m->gameObject()->activeSelf());
  EXPECT_TRUE(m->isLive);
  EXPECT_EQ(m->curState, "idle");
  EXPECT_EQ(mover->center, home);
  EXPECT_TRUE(capsule->enabled());
  EXPECT_EQ(m->goMonster->transform()->localPosition, glm::vec3(0.f));
  EXPECT_FLOAT_EQ(m->hp, 150.f);
  EXPECT_GT(m->battleId, firstId);
  EXPECT_EQ(m->skillIndex, 0);
  EXPECT_FALSE(m->isLockAttack);
}

// The second argument of Attacked marks a finisher. Three monsters separate the cases: a finisher
// on a regular one, the same on a boss, and a plain killing blow on a regular one.
TEST_F(MonsterWorld, FinisherKnocksAwayARegularMonsterButABossDies) {
  MakeHero({0, 0, 0});
  auto* regular = Spawn(MonsterJson("MonsterSkeleton"), {0, 0, 3}, Species());
  auto* boss = Spawn(MonsterJson("MonsterBossMetalKnight", 3, "Boss"), {3, 0, 0}, Species(3));
  auto* plain = Spawn(MonsterJson("MonsterSkeleton"), {-3, 0, 0}, Species());
  Seconds(1.1f);  // every one has hunted and noticed the hero
  ASSERT_TRUE(regular->heroTarget && boss->heroTarget && plain->heroTarget);

  regular->Attacked(1e6f, true);
  boss->Attacked(1e6f, true);
  plain->Attacked(1e6f, false);
  // A knocked away monster never enters "die". It goes to idle while its model flies off, and it
  // is put away without waiting for OnAnimDone.
  EXPECT_EQ(regular->curState, "idle");
  EXPECT_EQ(boss->curState, "die");
  EXPECT_EQ(plain->curState, "die");
  Seconds(1.4f);
  // The body flew away from the hero (along +z) and the monster was put away.
  EXPECT_FALSE(regular->gameObject()->activeSelf());
  EXPECT_GT(regular->goMonster->transform()->position().z, 50.f);
  // The others wait for their die animation's end.
  EXPECT_TRUE(boss->gameObject()->activeSelf());
  EXPECT_TRUE(plain->gameObject()->activeSelf());
}

TEST_F(MonsterWorld, HuntsOnlyWithinRangeThenChasesAtAnyDistance) {
  MakeHero({0, 0, 0});
  EnemyData d = Species();
  d.huntRange = 4.f;
  auto* m = Spawn(MonsterJson("MonsterSkeleton"), {0, 0, 10}, d);
  Seconds(3.f);
  EXPECT_FALSE(m->heroTarget);
  EXPECT_EQ(m->curState, "idle");
  // Now 3.5 from the monster, inside the hunt range of 4. The loop below allows up to 2 seconds
  // for the monster to notice.
  hero->transform()->SetPosition({0, 0, 6.5f});
  for (int i = 0; i < 100 && !m->heroTarget; ++i) Frames(1);
  ASSERT_TRUE(m->heroTarget);
  // Once noticed, the hero is chased even after it runs far away.
  hero->transform()->SetPosition({0, 0, -20});
  // The hero is about 30 away, far beyond the hunt range, yet at speed 2 the monster covers
  // roughly 2 units in this second, enough to pass below z = 9.
  Seconds(1.f);
  EXPECT_EQ(m->curState, "move");
  EXPECT_LT(m->transform()->position().z, 9.f);
  EXPECT_NEAR(m->transform()->position().y, 0.f, 1e-4f);
}

// Walks one attack through its stages. Entering attack1 shows the warning zone, OnAttack switches
// on the damage box, and OnAnimDone hides the zone and starts the cooldown. The hero at 1.5 is
// within the attack range of 2, so no approach is needed.
TEST_F(MonsterWorld, AttackInReachLocksFacingShowsZoneAndCoolsDown) {
  MakeHero({0, 0, 0});
  auto* m = Spawn(MonsterJson("MonsterSkeleton"), {0, 0, 1.5f}, Species());
  Seconds(1.1f);
  ASSERT_EQ(m->curState, "attack1");
  EXPECT_TRUE(m->isLockDirection);
  EXPECT_TRUE(m->Zone(0)->activeSelf());
  m->OnDelayAttack();
  m->OnAttack();
  EXPECT_TRUE(m->Box(0)->activeSelf());
  Frames(2);  // triggers report on the next physics step
  // The box spans one unit forward from the monster and is stretched to 2 by the third number of
  // skillRangeEnemy, so it covers the hero at 1.5.
  EXPECT_FLOAT_EQ(HeroDamage(), m->atk());  // the hero stands in the box
  m->OnAnimDone();
  EXPECT_TRUE(m->isLockAttack);
  EXPECT_EQ(m->curState, "idle");
  EXPECT_FALSE(m->Zone(0)->activeSelf());
  Seconds(0.5f);
  EXPECT_EQ(m->curState, "idle");  // cooling down for atkDelay (1 s)
  // Brings the wait to 1.1 s, just past the cooldown.
  Seconds(0.6f);
  EXPECT_EQ(m->curState, "attack1");
}

// A volume that repeats: one hit on entry, one more every interval while the hero stays,
// none after it leaves or the volume is switched off.
TEST_F(MonsterWorld, RepeatingVolumeHitsOnEntryAndEveryIntervalUntilLeaveOrSwitchOff) {
  // The hero starts outside, so the first hit comes from a real entry and not from overlapping at
  // creation.
  MakeHero({0, 0, -10});
  auto* go = engine::GameObject::Create("Beam");
  go->transform()->SetPosition({0, 0, 0});
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {2, 2, 2};
  box->center = {0, 1, 0};
  auto* v = go->AddComponent<BoxTriggerMonsterAttack>();
  v->attackByTime = true;
  v->timeAttack = 0.5f;
  v->SetDamage(10.f);

  hero->transform()->SetPosition({0, 0, 0});
  Frames(2);
  EXPECT_FLOAT_EQ(HeroDamage(), 10.f);
  // Two intervals of 0.5 s end within this wait, adding 20 to the entry hit of 10. The extra 0.05
  // s keeps the second one clear of the boundary.
  Seconds(1.05f);
  EXPECT_FLOAT_EQ(HeroDamage(), 30.f);
  hero->transform()->SetPosition({0, 0, -10});
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(HeroDamage(), 30.f);

  hero->transform()->SetPosition({0, 0, 0});
  Frames(2);
  EXPECT_FLOAT_EQ(HeroDamage(), 40.f);
  go->SetActive(false);
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(HeroDamage(), 40.f);
  // Unchanged damage alone could hide a wait that is still pending, so its field must be back to 0
  // too.
  EXPECT_EQ(v->ieWaitAttack, 0u);
}

// attackByTime keeps its default here, so a whole second of contact costs the hero a single hit of
// 7.
TEST_F(MonsterWorld, PlainVolumeHitsOncePerEntry) {
  MakeHero({0, 0, 0});
  auto* go = engine::GameObject::Create("Slash");
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {2, 2, 2};
  box->center = {0, 1, 0};
  go->AddComponent<BoxTriggerMonsterAttack>()->SetDamage(7.f);
  Seconds(1.f);
  EXPECT_FLOAT_EQ(HeroDamage(), 7.f);
}

// The mover's radius of 0.5 is added to the scale, not multiplied by it: 0.5 + 2 = 2.5.
TEST_F(MonsterWorld, RadiusAddsMoverRadiusAndScale) {
  auto* m = Spawn(MonsterJson("MonsterTurtle"), {0, 0, 5}, Species());
  m->transform()->localScale = glm::vec3(2.f);
  EXPECT_FLOAT_EQ(m->GetRadiusMonster(), 0.5f + 2.f);
}

TEST_F(MonsterWorld, SkillArenaScalesZonesAndBoxesAndSetsTheFadeTime) {
  EnemyData d = Species();
  d.skillRangeEnemy[0] = {1.5f, 0.f, 3.f};
  // Built without Spawn, which fixes the scale argument at 1, while this test needs 2.
  auto* go = engine::Prefab::InstantiateJson(MonsterJson("MonsterOrc"));
  auto* m = go->GetComponent<MonsterBase>();
  m->StartMonster(Battle(), MonsterDataInGame(d, 1, 0, 2.f));
  // The first and third numbers are doubled into x and z, 1.5 to 3 and 3 to 6. The middle number,
  // 0 here, does not flatten the object: y stays 1.
  EXPECT_EQ(m->Zone(0)->transform()->localScale, glm::vec3(3.f, 1.f, 6.f));
  EXPECT_EQ(m->Box(0)->transform()->localScale, glm::vec3(3.f, 1.f, 6.f));
  EXPECT_NEAR(m->Zone(0)->GetComponent<MonsterZoneAttack>()->timeAlpha, 0.5f, 1e-6f);
}

// The rock fills z from 4.25 to 5.75, squarely on the straight line from the monster at 8 to the
// hero at 0. Pushing straight ahead would never get there, so reaching attack1 within the 600
// frames (12 s) needs a detour.
TEST_F(MonsterWorld, AWalkBlockedHeadOnByARockGoesRoundIt) {
  MakeHero({0, 0, 0});
  auto* rock = engine::GameObject::Create("Rock");
  rock->tag = "Map";
  rock->transform()->SetPosition({0, 0.75f, 5});
  rock->AddComponent<engine::BoxCollider>()->size = {1.5f, 1.5f, 1.5f};
  auto* m = Spawn(MonsterJson("MonsterSkeleton"), {0, 0, 8}, Species());
  bool reached = false;
  for (int i = 0; i < 600 && !reached; ++i) {
    Frames(1);
    reached = m->curState == "attack1";
  }
  EXPECT_TRUE(reached);  // it came round the rock into reach
  EXPECT_LT(m->transform()->position().z, 4.f);
}

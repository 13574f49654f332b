/*
 * Puts monsters and their projectiles into a small simulated world and checks the shots they
 * produce: pooled bullets, a ground marker, a held beam, homing flight and a timed bolt. The
 * monster tests spawn from JSON, let simulated time pass so that a hero can be noticed, then call
 * OnAttack by hand and inspect the result. The homing and lightning tests skip the monster and
 * drive the projectile object directly. A prefab is written before anything that names it, and a
 * projectile is set up while inactive, because switching it on starts its behaviour.
 */
#include "MonsterWorld.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterBat.h"
#include "game/monsters/MonsterBullet.h"
#include "game/monsters/MonsterBulletFollow.h"
#include "game/monsters/MonsterDevilEye.h"
#include "game/monsters/MonsterLighting.h"
#include "game/monsters/MonsterLittleDragon.h"
#include "game/monsters/MonsterWarlock.h"

using engine::Json;

namespace {
// Gives the monster an inactive child that carries only a prefab name. The bullets that fly are
// separate objects in goBullets, so this child stays off for good.
Json Template(const std::string& prefab) {
  return {{"active", false}, {"components", Json::array({{{"type", "PrefabTemplate"}, {"prefab", prefab}}})}};
}
// The behaviour is a parameter so that the homing tests can swap the flight code and keep the same
// collider and damage component.
Json BulletPrefab(const std::string& behaviour = "MonsterBullet") {
  return {{"name", "Bullet"}, {"tag", "BulletEnemy"}, {"active", false},
          {"components", Json::array({{{"type", behaviour}},
                                      {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.3}},
                                      {{"type", "BoxTriggerMonsterAttack"}}})}};
}
}  // namespace

TEST_F(MonsterWorld, BatPoolGrowsOnlyWhenEveryBulletIsFlying) {
  WritePrefab("Test/Bullet", BulletPrefab());
  MakeHero({0, 0, -30});
  EnemyData d = Species();
  // The checks below show where two of these numbers go: 0.5 becomes the bullet's scale and 6 its
  // speed.
  d.skillRangeEnemy[0] = {0.5f, 6.f, 1.f};
  auto* bat = Spawn<MonsterBat>(MonsterJson("MonsterBat", 1, "Range", {{"ySkill1", 1.3}}, Json::array({Template("Test/Bullet")})),
                                {0, 0, 0}, d);
  // Time for the bat to pick up the hero as its target. Without a target OnAttack fires nothing
  // and the pool checks would fail.
  Seconds(1.1f);
  ASSERT_TRUE(bat->heroTarget);
  // No simulated time passes between these calls, so no bullet can expire and each shot needs an
  // object of its own.
  for (int i = 0; i < 3; ++i) bat->OnAttack();
  ASSERT_EQ(bat->goBullets.size(), 3u);
  EXPECT_EQ(bat->goBullets.ActiveCount(), 3);
  bat->OnAttack();  // none free: a fourth copy
  ASSERT_EQ(bat->goBullets.size(), 4u);

  // No frame has run since the shots, so bullet 0 still has its launch values: height 1.3 from
  // ySkill1 and damage equal to the bat's atk().
  auto* first = bat->goBullets[0].get();
  auto* b = first->GetComponent<MonsterBullet>();
  EXPECT_FLOAT_EQ(b->speed, 6.f);
  EXPECT_NEAR(first->transform()->position().y, 1.3f, 1e-5f);
  EXPECT_FLOAT_EQ(first->transform()->localScale.x, 0.5f);
  EXPECT_FLOAT_EQ(first->GetComponent<BoxTriggerMonsterAttack>()->damage, bat->atk());
  // The template itself never turns on.
  EXPECT_FALSE(bat->Box(0)->activeSelf());

  // Free bullets are reused in list order before any new copy.
  bat->goBullets[1]->SetActive(false);
  // Two bullets are free but only one shot follows. Index 1 coming back on while 2 stays off tells
  // first-free order from any other choice.
  bat->goBullets[2]->SetActive(false);
  bat->OnAttack();
  EXPECT_TRUE(bat->goBullets[1]->activeSelf());
  EXPECT_FALSE(bat->goBullets[2]->activeSelf());
  EXPECT_EQ(bat->goBullets.size(), 4u);
}

// Compares one second of flight with the direction the bat faced when it fired, in length, heading
// and height.
TEST_F(MonsterWorld, StraightBulletFliesAlongItsDirectionAndKeepsItsHeight) {
  WritePrefab("Test/Bullet", BulletPrefab());
  MakeHero({0, 0, -30});
  EnemyData d = Species();
  d.skillRangeEnemy[0] = {0.5f, 5.f, 1.f};
  auto* bat = Spawn<MonsterBat>(MonsterJson("MonsterBat", 1, "Range", {{"ySkill1", 1.0}}, Json::array({Template("Test/Bullet")})),
                                {0, 0, 0}, d);
  Seconds(1.1f);
  ASSERT_TRUE(bat->heroTarget);
  // Read before the shot, so a later turn of the bat cannot change the expected direction.
  const glm::vec3 fwd = bat->transform()->forward();
  bat->OnAttack();
  auto* shot = bat->goBullets.at(0).get();
  const glm::vec3 start = shot->transform()->position();
  // At speed 5 one second covers 5 units. The tolerance of 0.15 equals 0.03 s of flight, which
  // leaves room for time advancing in steps.
  Seconds(1.f);
  const glm::vec3 moved = shot->transform()->position() - start;
  EXPECT_NEAR(glm::length(moved), 5.f, 0.15f);
  // The dot product of two unit vectors is the cosine of their angle; within 0.001 of 1 means less
  // than about 2.6 degrees off.
  EXPECT_NEAR(glm::dot(glm::normalize(moved), fwd), 1.f, 1e-3f);
  EXPECT_NEAR(shot->transform()->position().y, 1.f, 1e-5f);
}

// The world has no hero here, so OnAttack must return before it adds anything to the pool.
TEST_F(MonsterWorld, ShotsNeedALiveMonsterWithATarget) {
  WritePrefab("Test/Bullet", BulletPrefab());
  auto* bat = Spawn<MonsterBat>(MonsterJson("MonsterBat", 1, "Range", Json::object(), Json::array({Template("Test/Bullet")})),
                                {0, 0, 0}, Species());
  bat->OnAttack();  // no hero noticed yet
  EXPECT_TRUE(bat->goBullets.empty());
}

TEST_F(MonsterWorld, DragonFireballMustCarryADamageVolume) {
  // This prefab has the flight behaviour but no BoxTriggerMonsterAttack, so there is no component
  // to take the damage value.
  WritePrefab("Test/Bare", {{"name", "Bare"}, {"active", false}, {"components", Json::array({{{"type", "MonsterBullet"}}})}});
  MakeHero({0, 0, -30});
  auto* dragon = Spawn<MonsterLittleDragon>(
      MonsterJson("MonsterLittleDragon", 1, "Range", Json::object(), Json::array({Template("Test/Bare")})), {0, 0, 0}, Species());
  // Both species share the one prefab, so the different outcomes below come from their own attack
  // code.
  auto* bat = Spawn<MonsterBat>(MonsterJson("MonsterBat", 1, "Range", Json::object(), Json::array({Template("Test/Bare")})),
                                {3, 0, 0}, Species());
  // The bat fires nothing without a target, so its no-throw check would prove little if the hero
  // had not been noticed first.
  Seconds(1.1f);
  EXPECT_NO_THROW(bat->OnAttack());
  EXPECT_THROW(dragon->OnAttack(), std::runtime_error);
}

TEST_F(MonsterWorld, WarlockMarkerFollowsTheHeroUntilTheAttackStarts) {
  WritePrefab("Test/Strike", BulletPrefab());
  MakeHero({0, 0, -6});
  EnemyData d = Species();
  // Keeps the warlock walking during the first part: at 0.5 units per second it covers about 0.55
  // of the 6 units in 1.1 s and is still in the "move" state.
  d.baseStats.moveSpeed = 0.5f;
  auto* w = Spawn<MonsterWarlock>(MonsterJson("MonsterWarlock", 1, "Range", Json::object(), Json::array({Template("Test/Strike")})),
                                  {0, 0, 0}, d);
  Seconds(1.1f);
  ASSERT_EQ(w->curState, "move");
  auto* zone = w->Zone(0)->transform();
  EXPECT_NEAR(glm::distance(zone->position(), hero->transform()->position()), 0.f, 1e-4f);
  hero->transform()->SetPosition({2, 0, -5});
  // One frame is enough for the marker to catch up with a hero that jumped, so it is placed anew
  // rather than sliding there.
  Frames(1);
  EXPECT_NEAR(glm::distance(zone->position(), glm::vec3(2, 0, -5)), 0.f, 1e-4f);

  // In reach: the attack starts and the marker stays where the hero stood then.
  hero->transform()->SetPosition(w->transform()->position() + glm::vec3(1, 0, 0));
  Frames(1);
  ASSERT_EQ(w->curState, "attack1");
  const glm::vec3 marked = zone->position();
  EXPECT_TRUE(w->Zone(0)->activeSelf());
  // The hero leaves after the attack has begun. Ten frames would show a marker that still
  // followed, since one was enough above.
  hero->transform()->SetPosition({-3, 0, 3});
  Frames(10);
  EXPECT_EQ(zone->position(), marked);
  w->OnAttack();
  ASSERT_EQ(w->goBullets.size(), 1u);
  // The strike appears at the frozen marker, not at the hero's new place, which is what lets a
  // hero step out of it.
  EXPECT_NEAR(glm::distance(w->goBullets[0]->transform()->position(), marked), 0.f, 1e-5f);
}

TEST_F(MonsterWorld, DevilEyeHoldsItsBeamForTheSkillTimeThenEndsTheAttack) {
  MakeHero({0, 0, 0});
  EnemyData d = Species();
  // For the beam, 0.6 is the width, 1.5 the holding time in seconds and 4 the length, as the
  // checks below bear out.
  d.skillRangeEnemy[0] = {0.6f, 1.5f, 4.f};
  auto* eye = Spawn<MonsterDevilEye>(MonsterJson("MonsterDevilEye", 1, "Range"), {0, 0, 1.5f}, d);
  Seconds(1.1f);
  ASSERT_EQ(eye->curState, "attack1");
  // The beam is as tall as it is wide.
  EXPECT_EQ(eye->Box(0)->transform()->localScale, glm::vec3(0.6f, 0.6f, 4.f));
  // Moves the state from "attack1" to "attack_keep" and starts the holding time, so the 1.5 s
  // count from this call.
  eye->OnAttack();
  EXPECT_EQ(eye->curState, "attack_keep");
  EXPECT_TRUE(eye->Box(0)->activeSelf());
  // 1.4 s is just short of the 1.5 s hold and the next 0.2 s brings the total to 1.6 s, so the
  // beam must end between the two checks.
  Seconds(1.4f);
  EXPECT_TRUE(eye->Box(0)->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(eye->Box(0)->activeSelf());
  EXPECT_TRUE(eye->isLockAttack);  // the attack ended through the done step
}

// Homing: steers at the hero; gives up only after it has once been farther than twice the
// give-up distance, then coasts and switches off.
TEST_F(MonsterWorld, HomingProjectileArmsItsGiveUpOnlyFromFarAway) {
  WritePrefab("Test/Homing", BulletPrefab("MonsterBulletFollow"));
  MakeHero({0, 0, 0});
  auto* go = engine::Prefab::Instantiate("Test/Homing");
  auto* f = go->GetComponent<MonsterBulletFollow>();
  f->minDistanceCancel = 1.f;
  f->timeHideAfterCancel = 0.5f;
  f->speed = 4.f;
  f->hero = hero;
  go->transform()->SetPosition({0, 1.f, 1.f});  // closer than 2 x 1
  go->SetActive(true);
  EXPECT_FALSE(f->allowCancel);
  Frames(1);
  EXPECT_TRUE(f->hero);  // within the give-up distance but not armed
  EXPECT_NEAR(go->transform()->position().y, 1.f, 1e-5f);

  auto* far = engine::Prefab::Instantiate("Test/Homing");
  auto* g = far->GetComponent<MonsterBulletFollow>();
  g->minDistanceCancel = 1.f;
  g->timeHideAfterCancel = 0.5f;
  g->speed = 4.f;
  g->hero = hero;
  far->transform()->SetPosition({0, 1.f, 6.f});
  // Whether the give-up is armed is already decided when SetActive returns, so position, distance
  // and hero have to be set before it. Here 6 units is beyond 2 x 1; the first projectile started
  // nearer and stayed unarmed.
  far->SetActive(true);
  EXPECT_TRUE(g->allowCancel);
  // Closing from 6 units to 1 at speed 4 takes about 1.25 s. The cap of 100 frames keeps a
  // projectile that never gives up from looping forever.
  for (int i = 0; i < 100 && g->hero; ++i) Frames(1);
  ASSERT_FALSE(g->hero);
  // The loop stopped on the frame that cleared the hero, so the coast timer still holds its full
  // starting value.
  EXPECT_FLOAT_EQ(g->timeHide, 0.5f);
  EXPECT_NEAR(far->transform()->position().y, 1.f, 1e-5f);
  // 0.4 s lies inside the 0.5 s coast and 0.6 s in total lies past it.
  Seconds(0.4f);
  EXPECT_TRUE(far->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(far->activeSelf());
}

TEST_F(MonsterWorld, HomingProjectileWithoutGiveUpDistanceSteersOnAndAFreshOneStopsWhenTheHeroDies) {
  WritePrefab("Test/Homing", BulletPrefab("MonsterBulletFollow"));
  MakeHero({0, 0, 0});
  auto* go = engine::Prefab::Instantiate("Test/Homing");
  auto* f = go->GetComponent<MonsterBulletFollow>();
  // The give-up distance and the coast time keep their defaults, unlike in the test above.
  f->speed = 1.f;
  f->hero = hero;
  go->transform()->SetPosition({5, 0.5f, 0});
  go->SetActive(true);
  Seconds(2.f);
  EXPECT_TRUE(f->hero);
  // From x = 5 at speed 1, two seconds of steering towards the origin lead to x = 3.
  EXPECT_NEAR(go->transform()->position().x, 3.f, 0.1f);
  hero->isDead = true;
  Frames(1);
  EXPECT_FALSE(go->activeSelf());  // no coast time was ever set
}

TEST_F(MonsterWorld, LightningShowsItsMarkerThenTheBoltThenSwitchesOff) {
  // The component refers to its effect, hit box and area by child name, so these strings must
  // match the names under "children".
  auto* root = engine::Prefab::InstantiateJson(
      {{"name", "Bolt"}, {"active", false},
       {"components", Json::array({{{"type", "MonsterLighting"}, {"goEffectLighting", "Fx"}, {"goBoxLighting", "Hit"},
                                    {"goArea", "Area"}, {"timeWaiting", 0.5}, {"timeHide", 0.3}}})},
       {"children", Json::array({{{"name", "Fx"}}, {{"name", "Area"}},
                                 {{"name", "Hit"}, {"components", Json::array({{{"type", "BoxTriggerMonsterAttack"}}})}}})}});
  auto* l = root->GetComponent<MonsterLighting>();
  // The uneven height of 3 shows that ConfigSize touches only x and z: (1, 3, 1) becomes (2, 3,
  // 2).
  l->goBoxLighting->transform()->localScale = {1, 3, 1};
  l->ConfigSize(2.f);
  EXPECT_EQ(l->goBoxLighting->transform()->localScale, glm::vec3(2, 3, 2));
  EXPECT_EQ(l->goArea->transform()->localScale, glm::vec3(2, 1, 2));
  ASSERT_TRUE(l->triggerAttack);
  root->SetActive(true);
  EXPECT_TRUE(l->goArea->activeSelf());
  EXPECT_FALSE(l->goBoxLighting->activeSelf());
  // Each wait runs 0.02 s past its phase: 0.5 s of marker, then 0.3 s of bolt.
  Seconds(0.52f);
  EXPECT_FALSE(l->goArea->activeSelf());
  EXPECT_TRUE(l->goBoxLighting->activeSelf());
  EXPECT_TRUE(l->goEffectLighting->activeSelf());
  Seconds(0.32f);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(l->goBoxLighting->activeSelf());
}

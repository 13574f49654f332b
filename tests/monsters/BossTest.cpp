/*
 * Walks the bosses through their skills by hand. A test starts a clip by name, calls OnAttack,
 * OnDelayAttack or OnAnimDone itself at the points where the clip would, and advances game time
 * with Seconds or Frames. It then reads curState, the object pools and the transforms to see what
 * the skill did. Prefabs and monsters are built as JSON, and a prefab is written with WritePrefab
 * before the boss that names it is spawned. skillIndex, Box and Zone count from 0, so index 2 goes
 * with the clip attack3.
 */
#include "MonsterWorld.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterBossHungryDemons.h"
#include "game/monsters/MonsterBossLightingLizardWarrior.h"
#include "game/monsters/MonsterBossMetalKnight.h"
#include "game/monsters/MonsterBossPoisionWorm.h"
#include "game/monsters/MonsterBullet.h"
#include "game/monsters/MonsterLighting.h"

using engine::Json;

namespace {
Json Template(const std::string& prefab) {
  return {{"active", false}, {"components", Json::array({{{"type", "PrefabTemplate"}, {"prefab", prefab}}})}};
}
// Starts switched off, so a test can see a skill turn the box on and the skill's end turn it off.
Json Plain() {
  return {{"active", false}, {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}},
                                                         {{"type", "BoxTriggerMonsterAttack"}}})}};
}
Json BulletPrefab() {
  return {{"name", "Bullet"}, {"active", false},
          {"components", Json::array({{{"type", "MonsterBullet"}}, {{"type", "BoxTriggerMonsterAttack"}}})}};
}
// The three go fields refer to objects by name, so Fx, Hit and Area must match the children below.
// Both times are 5 s, longer than the 1.82 s the chain test steps after the first bolt, so neither
// runs out while active bolts are counted.
Json LightningPrefab() {
  return {{"name", "Lightning"}, {"active", false},
          {"components", Json::array({{{"type", "MonsterLighting"}, {"goEffectLighting", "Fx"}, {"goBoxLighting", "Hit"},
                                       {"goArea", "Area"}, {"timeWaiting", 5.0}, {"timeHide", 5.0}}})},
          {"children", Json::array({{{"name", "Fx"}}, {{"name", "Area"}},
                                    {{"name", "Hit"}, {"components", Json::array({{{"type", "BoxTriggerMonsterAttack"}}})}}})}};
}
// The worm's three attack boxes: its spit and ring bullets, then the plain sweep volume.
Json WormBoxes() { return Json::array({Template("Test/Bullet"), Template("Test/Bullet"), Plain()}); }
}  // namespace

TEST_F(MonsterWorld, BossSkillsRotateThroughAllThreeAndBack) {
  MakeHero({0, 0, 0});
  auto* knight = Spawn<MonsterBossMetalKnight>(MonsterJson("MonsterBossMetalKnight", 3, "Boss"), {0, 0, 1.5f}, Species(3));
  Seconds(1.1f);
  std::vector<std::string> played;
  // Four rounds, because the fourth shows the wrap from attack3 back to attack1.
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(knight->curState.find("attack"), std::string::npos) << i;
    played.push_back(knight->curState);
    knight->OnAnimDone();
    Seconds(1.05f);  // cool-down, then the next attack
  }
  EXPECT_EQ(played, (std::vector<std::string>{"attack1", "attack2", "attack3", "attack1"}));
}

TEST_F(MonsterWorld, LightningChainCountsItsBoltsAndEndsWithAttack3End) {
  WritePrefab("Test/Lightning", LightningPrefab());
  WritePrefab("Test/Wave", BulletPrefab());
  // With one bolt the first is also the last, so OnAttack alone must finish the chain; three bolts
  // need two more timed drops.
  for (int bolts : {1, 3}) {
    MakeHero({0, 0, 0});
    Json boxes = Json::array({Plain(), Template("Test/Wave"), Template("Test/Lightning")});
    auto* liz = Spawn<MonsterBossLightingLizardWarrior>(
        MonsterJson("MonsterBossLightingLizardWarrior", 3, "Boss",
                    {{"skill3MaxLighting", bolts}, {"skill3TimeNext", 0.4}}, boxes),
        {0, 0, 1.5f}, Species(3));
    Seconds(1.1f);
    liz->skillIndex = 2;
    liz->PlayAnim("attack3");
    liz->OnAttack();
    EXPECT_EQ(liz->goSkill3Lightings.ActiveCount(), 1) << bolts;
    if (bolts == 1) {
      EXPECT_EQ(liz->curState, "attack3_end");
    } else {
      EXPECT_EQ(liz->curState, "attack3");
      // Bolts are 0.4 s apart and the checks bracket that: 0.38 s is just short of the second
      // bolt, 0.42 s just past it, and 0.82 s just past the third, due at 0.8 s.
      Seconds(0.38f);
      EXPECT_EQ(liz->goSkill3Lightings.ActiveCount(), 1);
      Seconds(0.04f);
      EXPECT_EQ(liz->goSkill3Lightings.ActiveCount(), 2);
      Seconds(0.4f);
      EXPECT_EQ(liz->goSkill3Lightings.ActiveCount(), 3);
      // The end clip starts with the last bolt, not one interval later.
      EXPECT_EQ(liz->curState, "attack3_end");
      Seconds(1.f);
      EXPECT_EQ(liz->goSkill3Lightings.ActiveCount(), 3);  // no fourth bolt
    }
    EXPECT_EQ(liz->skill3Count, bolts);
    // Each bolt falls where the hero stood and carries the boss's attack.
    auto* bolt = liz->goSkill3Lightings[0].get();
    EXPECT_NEAR(glm::distance(bolt->transform()->position(), hero->transform()->position()), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(bolt->GetComponent<MonsterLighting>()->triggerAttack->damage, liz->atk());
    liz->OnAnimDone();  // the end clip's done event
    EXPECT_EQ(liz->skillIndex, 0);
    engine::Engine::Instance().Reset();
  }
}

TEST_F(MonsterWorld, LightningChainWithoutATargetEndsTheAttackAtOnce) {
  WritePrefab("Test/Lightning", LightningPrefab());
  WritePrefab("Test/Wave", BulletPrefab());
  Json boxes = Json::array({Plain(), Template("Test/Wave"), Template("Test/Lightning")});
  auto* liz = Spawn<MonsterBossLightingLizardWarrior>(MonsterJson("MonsterBossLightingLizardWarrior", 3, "Boss", Json::object(), boxes),
                                                      {0, 0, 1.5f}, Species(3));
  liz->skillIndex = 2;
  liz->PlayAnim("attack3");
  // No hero was made, so there is nothing to aim at. The chain must drop no bolt and still pass
  // the turn on, from index 2 back to 0, or the boss would stay stuck in attack3.
  liz->CreateSkill3();
  EXPECT_TRUE(liz->goSkill3Lightings.empty());
  EXPECT_EQ(liz->skillIndex, 0);
}

TEST_F(MonsterWorld, ChargeCoversItsDistanceInOneSecond) {
  // a and b become the third skill's second and third numbers and u goes to MonsterDataInGame. The
  // expected distance is b * u / a, so the cases give 4, 6 and 3 units.
  const struct {
    float a, b, u;
  } cases[] = {{1.f, 4.f, 1.f}, {0.5f, 3.f, 1.f}, {2.f, 4.f, 1.5f}};
  for (const auto& c : cases) {
    MakeHero({0, 0, 0});
    EnemyData d = Species(3);
    d.skillRangeEnemy[2] = {1.f, c.a, c.b};
    // The charge end is a child point of the knight.
    Json j = MonsterJson("MonsterBossMetalKnight", 3, "Boss", {{"tranTargetSkill3", "End"}});
    // tranTargetSkill3 names this child, so it must be in the JSON before the knight is
    // instantiated.
    j["children"].push_back({{"name", "End"}});
    MakeHero({0, 0, 0});
    auto* knight = engine::Prefab::InstantiateJson(j)->GetComponent<MonsterBossMetalKnight>();
    knight->transform()->SetPosition({0, 0, 1.5f});
    knight->StartMonster(Battle(), MonsterDataInGame(d, 1, 0, c.u));
    Seconds(1.1f);
    knight->skillIndex = 2;
    knight->PlayAnim("attack3");
    knight->OnAttack();
    EXPECT_TRUE(knight->Box(2)->activeSelf());
    // Position and facing are taken before OnDelayAttack starts the run, so the whole charge is
    // measured against them.
    const glm::vec3 start = knight->transform()->position();
    const glm::vec3 fwd = knight->transform()->forward();
    knight->OnDelayAttack();
    EXPECT_EQ(knight->curState, "attack3_running");
    // 0.2 s more than the charge lasts, so the knight must have stopped and gone back to attack3.
    Seconds(1.2f);
    EXPECT_EQ(knight->curState, "attack3");
    const glm::vec3 moved = knight->transform()->position() - start;
    EXPECT_NEAR(glm::length(moved), c.b * c.u / c.a, 0.05f * c.b * c.u / c.a) << c.a << " " << c.b << " " << c.u;
    EXPECT_NEAR(glm::dot(glm::normalize(moved), fwd), 1.f, 1e-3f);
    knight->OnAnimDone();
    EXPECT_FALSE(knight->Box(2)->activeSelf());
    engine::Engine::Instance().Reset();
  }
}

TEST_F(MonsterWorld, WormRingFiresOneBulletPerSpacingStartingAlongItsFacing) {
  WritePrefab("Test/Bullet", BulletPrefab());
  // A full turn holds 360 / 45 = 8 bullets, while 360 / 50 = 7.2 is cut to 7: a spacing that does
  // not divide 360 must not add an eighth.
  for (auto [angle, count] : {std::pair{45.f, 8}, std::pair{50.f, 7}}) {
    MakeHero({0, 0, -1.5f});
    Json boxes = WormBoxes();
    auto* worm = Spawn<MonsterBossPoisionWorm>(
        MonsterJson("MonsterBossPoisionWorm", 3, "Boss", {{"skill2PerAngle", angle}, {"ySkill2", 1.2}}, boxes), {0, 0, 0},
        Species(3));
    EXPECT_EQ(worm->goSkill2Bullets.ActiveCount(), 0);  // the start warms the pool, switched off
    worm->PlayAnim("attack2");
    worm->OnAttack();
    EXPECT_EQ(worm->goSkill2Bullets.ActiveCount(), count) << angle;
    EXPECT_EQ(static_cast<int>(worm->goSkill2Bullets.size()), count);
    auto* first = worm->goSkill2Bullets[0].get();
    const glm::vec3 f = worm->transform()->forward();
    // The first bullet starts 2 units ahead of the worm at the height ySkill2. The worm stands at
    // the origin, so its own position drops out of the sum.
    EXPECT_NEAR(glm::distance(first->transform()->position(), glm::vec3(2 * f.x, 1.2f, 2 * f.z)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::dot(first->GetComponent<MonsterBullet>()->direction, f), 1.f, 1e-4f);
    auto* second = worm->goSkill2Bullets[1].get();
    // acos of the dot product gives an unsigned angle, so this checks the spacing but not which
    // way round the ring goes.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(second->GetComponent<MonsterBullet>()->direction, f))), angle, 0.01f);
    engine::Engine::Instance().Reset();
  }
}

TEST_F(MonsterWorld, HidingWormRefusesHitsShadowsTheHeroAndSurfacesInsideTheArena) {
  WritePrefab("Test/Bullet", BulletPrefab());
  MakeHero({1, 0, 0});
  Json boxes = WormBoxes();
  auto* worm = Spawn<MonsterBossPoisionWorm>(
      MonsterJson("MonsterBossPoisionWorm", 3, "Boss", {{"timeGetUp", 2.0}, {"upDownPerAngle", 90}}, boxes), {0, 0, 2},
      Species(3));
  Seconds(1.1f);
  ASSERT_TRUE(worm->heroTarget);
  const float hp = worm->hp;
  worm->GetDown();
  EXPECT_EQ(worm->curState, "getdown");
  EXPECT_FALSE(worm->Attacked(50.f, true));
  EXPECT_FLOAT_EQ(worm->hp, hp);
  EXPECT_FALSE(worm->_collider->enabled());
  Seconds(1.f);  // fully underground: it follows the hero's marker
  ASSERT_TRUE(worm->isHided);
  // The hero moves once the worm is under, so a match one frame later shows that the worm tracks
  // the marker and did not just stay put.
  hero->transform()->SetPosition({-1, 0, 1});
  Frames(1);
  const glm::vec3 marker = hero->objTargetFake->transform()->position();
  EXPECT_NEAR(glm::distance(worm->transform()->position(), glm::vec3(marker.x, 0, marker.z)), 0.f, 1e-4f);
  // Together with the second and the frame already stepped, this passes timeGetUp = 2 s.
  Seconds(1.1f);
  EXPECT_EQ(worm->curState, "getup");
  // It surfaces one attack range (2) from the hero, inside 5 units of the centre.
  EXPECT_NEAR(glm::distance(worm->transform()->position(), hero->transform()->position()), 2.f, 1e-3f);
  EXPECT_LT(glm::length(worm->transform()->position()), 5.f);
  EXPECT_TRUE(worm->_collider->enabled());
  EXPECT_FALSE(worm->Attacked(1.f, false));  // still hiding until the getup clip ends
  worm->OnAnimDone();
  EXPECT_FALSE(worm->isHiding);
  EXPECT_TRUE(worm->Attacked(1.f, false));
  EXPECT_FLOAT_EQ(worm->hp, hp - 1.f);
}

TEST_F(MonsterWorld, WormWithNoSurfacingPointInsideTheArenaComesUpAtTheCentre) {
  WritePrefab("Test/Bullet", BulletPrefab());
  // A point 2 units from a hero at x = 30 is at least 28 from the centre, far outside the 5-unit
  // limit, so no angle can succeed and the worm must fall back to the origin.
  MakeHero({30, 0, 0});
  Json boxes = WormBoxes();
  auto* worm = Spawn<MonsterBossPoisionWorm>(MonsterJson("MonsterBossPoisionWorm", 3, "Boss", {{"timeGetUp", 1.0}}, boxes),
                                             {27, 0, 0}, Species(3));
  Seconds(1.1f);
  worm->GetDown();
  Seconds(1.1f);
  EXPECT_EQ(worm->curState, "getup");
  EXPECT_NEAR(glm::length(worm->transform()->position()), 0.f, 1e-4f);
}

TEST_F(MonsterWorld, WormBurrowsOneSecondAfterItsThirdSkill) {
  WritePrefab("Test/Bullet", BulletPrefab());
  MakeHero({0, 0, -1.5f});
  Json boxes = WormBoxes();
  auto* worm = Spawn<MonsterBossPoisionWorm>(MonsterJson("MonsterBossPoisionWorm", 3, "Boss", Json::object(), boxes), {0, 0, 0},
                                             Species(3));
  Seconds(1.1f);
  worm->skillIndex = 2;
  worm->PlayAnim("attack3");
  worm->OnAttack();  // the sweep: its turn ends the attack by itself
  EXPECT_TRUE(worm->Box(2)->activeSelf());
  Seconds(4.2f);  // r2.y = 4 s of sweep
  EXPECT_FALSE(worm->Box(2)->activeSelf());
  EXPECT_EQ(worm->skillIndex, 0);
  // The zone leaves the worm for the sweep and must be its child again afterwards, or it would not
  // move with the worm on the next use.
  EXPECT_EQ(worm->Zone(2)->transform()->parent(), worm->transform());
  // 5.1 s have passed once this is done and the sweep took 4, so the one-second wait is over.
  Seconds(0.9f);
  EXPECT_EQ(worm->curState, "getdown");
  EXPECT_TRUE(worm->isHiding);
}

TEST_F(MonsterWorld, LeapMarkerFollowsTheHeroWhileDecidingAndStaysWhereTheLeapBegan) {
  WritePrefab("Test/Bullet", BulletPrefab());
  MakeHero({0, 0, -8});
  EnemyData d = Species(3);
  // The hero starts 8 units off and this slow pace hardly closes the gap in 1.1 s, so the demon is
  // still walking when the marker is checked.
  d.baseStats.moveSpeed = 0.2f;
  d.skillRangeEnemy[1] = {2.f, 0.5f, 2.f};
  Json boxes = Json::array({Plain(), Plain(), Template("Test/Bullet")});
  auto* demon = Spawn<MonsterBossHungryDemons>(MonsterJson("MonsterBossHungryDemons", 3, "Boss", Json::object(), boxes),
                                               {0, 0, 0}, d);
  demon->skillIndex = 1;
  Seconds(1.1f);
  ASSERT_EQ(demon->curState, "move");
  auto* zone = demon->Zone(1)->transform();
  EXPECT_EQ(zone->parent(), demon->transform()->parent());  // lies on the ground, not on the boss
  hero->transform()->SetPosition({1, 0, -7});
  Frames(1);
  EXPECT_NEAR(glm::distance(zone->position(), glm::vec3(1, 0, -7)), 0.f, 1e-4f);

  // At 1.5 units the hero is near enough for the leap to start on the next frame, which also fixes
  // the marker.
  hero->transform()->SetPosition(demon->transform()->position() + glm::vec3(0, 0, -1.5f));
  Frames(1);
  ASSERT_EQ(demon->curState, "attack2");
  const glm::vec3 landing = zone->position();
  EXPECT_TRUE(demon->Zone(1)->activeSelf());
  // The hero leaves after the leap has begun; a marker or landing that still followed would end up
  // near here instead of on the saved spot.
  hero->transform()->SetPosition({4, 0, 4});
  demon->OnStartAttack();
  demon->OnAttack();
  EXPECT_TRUE(demon->isJustAttackSkill2);
  demon->OnDelayAttack();
  Seconds(0.3f);
  EXPECT_EQ(zone->position(), landing);
  Seconds(0.3f);
  // The boss landed on the marked spot, with its landing box on.
  EXPECT_NEAR(glm::distance(demon->transform()->position(), landing), 0.f, 1e-3f);
  EXPECT_TRUE(demon->Box(1)->activeSelf());
  // The drop of 0.5 is in the local position of goMonster, apart from the boss's own position, and
  // must be undone within 0.3 s of the clip's end.
  EXPECT_NEAR(demon->goMonster->transform()->localPosition.y, -0.5f, 1e-3f);
  demon->OnAnimDone();
  EXPECT_FALSE(demon->Box(1)->activeSelf());
  EXPECT_EQ(demon->skillIndex, 2);
  Seconds(0.3f);
  EXPECT_NEAR(demon->goMonster->transform()->localPosition.y, 0.f, 1e-3f);  // back on its feet
}

TEST_F(MonsterWorld, DemonFanFiresOneBulletPerAimPoint) {
  WritePrefab("Test/Bullet", BulletPrefab());
  MakeHero({0, 0, -1.5f});
  // Two names in tranTargetSkill3 mean two bullets, and each name must match a child added below
  // before the JSON is instantiated.
  Json j = MonsterJson("MonsterBossHungryDemons", 3, "Boss", {{"tranTargetSkill3", {"AimA", "AimB"}}, {"ySkill3", 0.8}},
                       Json::array({Plain(), Plain(), Template("Test/Bullet")}));
  j["children"].push_back({{"name", "AimA"}, {"position", {3, 0, 3}}});
  j["children"].push_back({{"name", "AimB"}, {"position", {-3, 0, 3}}});
  auto* demon = engine::Prefab::InstantiateJson(j)->GetComponent<MonsterBossHungryDemons>();
  demon->StartMonster(Battle(), MonsterDataInGame(Species(3), 1, 0, 1.f));
  Seconds(1.1f);
  demon->skillIndex = 2;
  demon->PlayAnim("attack3");
  demon->OnAttack();
  ASSERT_EQ(demon->goSkill3Bullets.size(), 2u);
  for (auto& b : demon->goSkill3Bullets) {
    EXPECT_TRUE(b->activeSelf());
    EXPECT_NEAR(b->transform()->position().y, 0.8f, 1e-5f);
  }
  // The aim is read from the child's world position because it turns with the demon; {3, 0, 3} in
  // the JSON is local. It is measured from the demon, not from the bullet 0.8 up, so the shot
  // stays level.
  const glm::vec3 aim = demon->tranTargetSkill3[0]->transform()->position() - demon->transform()->position();
  EXPECT_NEAR(glm::dot(demon->goSkill3Bullets[0]->GetComponent<MonsterBullet>()->direction, glm::normalize(aim)), 1.f, 1e-4f);
}

TEST_F(MonsterWorld, WormKilledMidSweepGetsItsZoneBackWhenReused) {
  WritePrefab("Test/Bullet", BulletPrefab());
  MakeHero({0, 0, -1.5f});
  Json boxes = WormBoxes();
  auto* worm = Spawn<MonsterBossPoisionWorm>(MonsterJson("MonsterBossPoisionWorm", 3, "Boss", Json::object(), boxes), {0, 0, 0},
                                             Species(3));
  Seconds(1.1f);
  worm->skillIndex = 2;
  worm->PlayAnim("attack3");
  worm->OnAttack();
  // Confirms that the sweep has detached the zone; without this the check after the restart could
  // pass with nothing to put back.
  ASSERT_NE(worm->Zone(2)->transform()->parent(), worm->transform());
  worm->Attacked(1e7f, false);  // dies mid-sweep: the turn is cancelled
  Seconds(0.5f);
  // Starting the same object again stands for reuse. The cancelled sweep did not finish its turn,
  // so StartMonster has to reattach the zone and switch it off.
  worm->StartMonster(Battle(), MonsterDataInGame(Species(3), 1, 0, 1.f));
  EXPECT_EQ(worm->Zone(2)->transform()->parent(), worm->transform());
  EXPECT_FALSE(worm->Zone(2)->activeSelf());
}

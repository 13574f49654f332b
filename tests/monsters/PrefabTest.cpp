// The shipped monster prefabs, driven by their own clips and the shipped catalogue.
#include "MonsterWorld.h"
#include "game/core/StaticGameData.h"
#include "game/ui/UIHPBar.h"

namespace {
struct Kind {
  int id;
  const char* cls;
};
const Kind kKinds[] = {{1, "MonsterTurtle"},
                       {2, "MonsterSkeleton"},
                       {3, "MonsterSpecter"},
                       {4, "MonsterOrc"},
                       {5, "MonsterBat"},
                       {6, "MonsterLittleDragon"},
                       {7, "MonsterDevilEye"},
                       {8, "MonsterWarlock"},
                       {100, "MonsterBossMetalKnight"},
                       {101, "MonsterBossHungryDemons"},
                       {102, "MonsterBossPoisionWorm"},
                       {103, "MonsterBossLightingLizardWarrior"}};
}  // namespace

TEST_F(MonsterWorld, EveryShippedMonsterStrikesTheHeroWithItsOwnClipsAndDiesCleanly) {
  GameData::staticData().LoadDataStatic();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.cls);
    engine::Random::InitState(11);
    MakeHero({0, 0, 0});
    const EnemyData* data = GameData::staticData().GetDataEnemy(static_cast<EnemyID>(k.id));
    ASSERT_NE(data, nullptr);
    auto* go = engine::Prefab::Instantiate("Monsters/Monster" + std::to_string(k.id), glm::vec3(0, 0, 1.6f),
                                           glm::quat(1, 0, 0, 0));
    auto* m = go->GetComponent<MonsterBase>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->monterType == MonsterType::Boss, k.id >= 100);
    ASSERT_TRUE(m->uiHPBar);
    ASSERT_TRUE(m->_anim);
    m->StartMonster(nullptr, MonsterDataInGame(*data, 1, 0, 1.f));
    // Hold the hero still: every first skill reaches it from here.
    bool attacked = false, cooled = false;
    for (int f = 0; f < 300 && !(attacked && cooled); ++f) {
      Frames(1);
      if (m->curState.find("attack") != std::string::npos) attacked = true;
      if (attacked && m->isLockAttack) cooled = true;  // the attack ended through its done event
    }
    EXPECT_TRUE(attacked);
    EXPECT_TRUE(cooled);
    Seconds(1.f);
    EXPECT_GT(HeroDamage(), 0.f);
    // A plain blow kills through the die clip, which sinks the body and puts it away.
    m->Attacked(1e7f, false);
    EXPECT_EQ(m->curState, "die");
    Seconds(2.5f);
    EXPECT_FALSE(go->activeSelf());
    engine::Engine::Instance().Reset();
  }
}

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
    m->StartMonster(Battle(), MonsterDataInGame(*data, 1, 0, 1.f));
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

// Every event of every clip names something that exists: the effects it switches (by name
// prefix, among the monster's own effects) and the sounds it plays.
TEST_F(MonsterWorld, EveryClipEventOfTheShippedMonstersNamesAnEffectOrSoundThatExists) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.cls);
    const engine::Json prefab = engine::Resources::RequireJson("Monsters/Monster" + std::to_string(k.id));
    std::vector<std::string> fxs;
    std::string controller;
    for (const auto& c : prefab["components"])
      if (c["type"] == k.cls)
        for (const auto& f : c.value("goFxs", engine::Json::array())) fxs.push_back(f.get<std::string>());
    for (const auto& child : prefab["children"])
      if (child.value("name", "") == "Model")
        for (const auto& c : child["components"])
          if (c["type"] == "Animator") controller = c["controller"].get<std::string>();
    ASSERT_FALSE(controller.empty());
    const engine::Json ctrl = engine::Resources::RequireJson(controller);
    for (const auto& state : ctrl["states"]) {
      const engine::Json clip = engine::Resources::RequireJson(state["clip"].get<std::string>());
      for (const auto& e : clip["events"]) {
        const std::string fn = e["function"];
        if (fn == "OnShowFx" || fn == "OnHideFx") {
          const std::string arg = e["string"];
          bool found = false;
          for (const auto& f : fxs) found |= f.rfind(arg, 0) == 0;
          EXPECT_TRUE(found) << state["name"] << " shows " << arg;
          // A prefix that also picks another skill's effect would light both.
          int matches = 0;
          for (const auto& f : fxs) matches += f.rfind(arg, 0) == 0;
          EXPECT_EQ(matches, 1) << state["name"] << " shows " << arg;
        } else if (fn == "OnPlaySound") {
          const std::string arg = e["string"];
          EXPECT_TRUE(engine::Resources::FindFile("Sounds/" + arg, {".wav", ".ogg"})) << arg;
        } else {
          EXPECT_TRUE(fn == "OnStartAttack" || fn == "OnDelayAttack" || fn == "OnAttack" || fn == "OnAnimDone") << fn;
        }
      }
    }
  }
}

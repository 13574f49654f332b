/*
 * Gives each test a clean engine and helpers that build heroes, species data and monster prefabs.
 * SetUp resets the global engine, tween, prefab, random and user state, and TearDown resets the
 * scene and puts the resource roots back. Battle() hands monsters a context pointing at the
 * fixture's own MonsterBattle, so payments and hero searches end up where a test can read or steer
 * them. Time moves only through Frames and Seconds. MakeHero has to run before HeroDamage is read.
 */
#pragma once
// A bare battle world for monster tests: real monsters, a real hero object and real physics,
// with the economy and the hero side of the battle context played by the world.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "game/Registry.h"
#include "game/core/EnemyData.h"
#include "game/core/GameData.h"
#include "game/battle/BattleContext.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroDataInGame.h"
#include "game/monsters/MonsterBase.h"

// The world's economy and hero side: the gold paid is logged, the hero is the scene's one.
struct MonsterBattle : BattleEconomy, BattleHeroes {
  int goldBonus = 150;
  std::vector<double> goldPaid;
  int GoldBonusStage() const override { return goldBonus; }
  void GoldChange(double g) override { goldPaid.push_back(g); }
  // Searched anew on each call, so a hero made after the monsters is still found. Without one the
  // result is null.
  Hero* TheHero() const override { return engine::Engine::Instance().FindObjectOfType<Hero>(); }
  // Null when there is no hero, when it is dead or when it is out of range. A hero exactly at the
  // range still counts.
  Hero* FindNearestHeroByRange(glm::vec3 pos, float range) const override {
    Hero* h = TheHero();
    if (!h || h->isDead || glm::distance(pos, h->transform()->position()) > range) return nullptr;
    return h;
  }
};

struct MonsterWorld : ::testing::Test {
  std::string dir;
  MonsterBattle battle;
  // Shortcuts into battle, so changing goldBonus in a test changes what monsters are paid from.
  // They must stay declared after battle, as members are initialised in order of declaration.
  std::vector<double>& goldPaid = battle.goldPaid;
  int& goldBonus = battle.goldBonus;
  Hero* hero = nullptr;

  void SetUp() override {
    RegisterGameComponents();
    engine::Engine::Instance().Reset();
    engine::Tweens::Clear();
    engine::Prefab::ClearCache();
    // A fixed seed makes random waits and picks repeat from run to run.
    engine::Random::InitState(7);
    // The process id and test name keep tests running in parallel from deleting each other's
    // folder.
    dir = (std::filesystem::temp_directory_path() /
           ("ts_monsters_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Kept before the roots are replaced, since TearDown must restore them for later tests.
    oldRoots_ = engine::Resources::Roots();
    std::vector<std::string> roots{dir};
    for (auto& r : oldRoots_) roots.push_back(r);
    roots.push_back(std::string(TS_SOURCE_DIR) + "/data");
    roots.push_back(std::string(TS_BINARY_DIR) + "/data");  // generated sounds
    engine::Resources::SetRoots(roots);
    // User data is global, and tests change the completed stages in it. Starting from a new value
    // stops that from leaking into the next test.
    GameData::userData = UserData();
    GameData::userData.levelCampaginComplete = 5;  // the hero takes damage after the first stage
  }
  void TearDown() override {
    engine::Engine::Instance().Reset();
    engine::Tweens::Clear();
    engine::Prefab::ClearCache();
    engine::Resources::SetRoots(oldRoots_);
    std::filesystem::remove_all(dir);
  }

  // The context monsters are started with.
  BattleContext Battle() {
    // One object plays both roles. The context holds plain pointers to it, so it must not outlive
    // the fixture.
    BattleContext c;
    c.economy = &battle;
    c.heroes = &battle;
    return c;
  }

  static void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(dt);
  }
  // Adding 0.5 rounds to the nearest frame. A quotient such as 54.99 would otherwise be cut to 54
  // and lose a step. 0.5 s gives 25 frames.
  static void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

  // The path is relative to the test's folder, has no extension and may contain subfolders, which
  // are created as needed.
  void WritePrefab(const std::string& path, const engine::Json& j) {
    auto file = std::filesystem::path(dir) / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << j.dump(1);
  }

  // A hero with 1000 hit points at pos, tagged "Player", with the mover monsters' volumes see.
  Hero* MakeHero(glm::vec3 pos) {
    auto* go = engine::GameObject::Create("Hero");
    go->tag = "Player";
    go->transform()->SetPosition(pos);
    auto* cc = go->AddComponent<engine::CharacterController>();
    cc->radius = 0.4f;
    cc->height = 2.f;
    cc->center = {0, 1, 0};
    auto* marker = engine::GameObject::Create("TargetFake", go->transform());
    marker->transform()->localPosition = {0, 0, 1};
    hero = go->AddComponent<Hero>();
    hero->objTargetFake = marker;
    // This tick runs the whole scene, so monsters spawned before the hero also advance by a frame.
    // The data must be assigned after it, or Start would see stats.
    Frames(1);  // Start runs without stats: no state machine in these tests
    hero->data = std::make_shared<HeroDataInGame>();
    hero->data->hpMax = hero->data->hp = 1000.f;
    return hero;
  }
  // Measured from the 1000 hit points MakeHero gives, so it is the total lost since then, not the
  // last hit.
  float HeroDamage() const { return 1000.f - hero->data->hp; }

  // Round numbers that keep expected values easy to work out: at stage 1 and turn 0 a monster has
  // 100 hit points and a base attack of 10. Asking for 3 skills also switches the id to the boss.
  static EnemyData Species(int skills = 1) {
    EnemyData d;
    d.id = skills == 3 ? EnemyID::BOSS_METAL_KNIGHT : EnemyID::SKELETON;
    d.khp = 1.f;
    d.katk = 1.f;
    d.atkBase = 10.f;
    d.atkGrowth = 2.f;
    d.huntRange = 30.f;
    d.growth = 50.f;
    d.bonusEachTurn = 0.15f;
    d.baseStats.maxHp = 100.f;
    d.baseStats.moveSpeed = 2.f;
    d.baseStats.attackPerSecond = 1.f;
    d.baseStats.attackRange = 2.f;
    // The three lists grow together, one entry per skill, because each is looked up by skill
    // index.
    for (int i = 0; i < skills; ++i) {
      d.atkHoldEnemy.push_back(0.8f);
      d.atkRangeEnemy.push_back(2.f);
      d.skillRangeEnemy.push_back({1.f, 4.f, 2.f});
    }
    return d;
  }

  // A monster prefab: mover, capsule, model child, one zone and damage box per skill.
  static engine::Json MonsterJson(const std::string& cls, int skills = 1, const std::string& type = "Meelee",
                                  engine::Json extra = engine::Json::object(), engine::Json boxes = nullptr) {
    using engine::Json;
    Json comp = {{"type", cls}, {"goMonster", "Model"}, {"monterType", type}};
    Json zones = Json::array(), boxNames = Json::array(), triggers = Json::array();
    Json children = Json::array({{{"name", "Model"}, {"components", Json::array({{{"type", "MonsterAnimTriggerCallback"}}})}}});
    for (int i = 0; i < skills; ++i) {
      std::string z = "Zone" + std::to_string(i), b = "Box" + std::to_string(i);
      // The component refers to its zones and boxes by child name, so the same string must go into
      // the list and onto the child.
      zones.push_back(z);
      boxNames.push_back(b);
      children.push_back({{"name", z}, {"active", false}, {"components", Json::array({{{"type", "MonsterZoneAttack"}}})}});
      // Custom boxes replace the default ones from the first skill on, and skills beyond the end
      // of the array fall back to the default. The default argument is a JSON null, not an array,
      // so it selects none.
      if (boxes.is_array() && i < static_cast<int>(boxes.size())) {
        Json custom = boxes[i];
        // Overwrites whatever name the caller gave, so that goBoxAttacks still finds the child. A
        // custom box is left out of triggerAttacks, as it need not carry a
        // BoxTriggerMonsterAttack.
        custom["name"] = b;
        children.push_back(custom);
      } else {
        triggers.push_back(b);
        children.push_back({{"name", b}, {"active", false}, {"components", Json::array({
            {{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 0.5, 0.5}}, {"size", {1, 1, 1}}},
            {{"type", "BoxTriggerMonsterAttack"}}})}});
      }
    }
    comp["goZoneAttacks"] = zones;
    comp["goBoxAttacks"] = boxNames;
    comp["triggerAttacks"] = triggers;
    // Applied last, so extra can replace a value set above as well as add new ones.
    for (auto& [k, v] : extra.items()) comp[k] = v;
    return {{"name", cls}, {"tag", "Enemy"},
            {"components", Json::array({{{"type", "CharacterController"}, {"radius", 0.5}, {"height", 2}, {"center", {0, 1, 0}}},
                                        {{"type", "CapsuleCollider"}, {"radius", 0.5}, {"height", 2}, {"center", {0, 1, 0}}},
                                        comp})},
            {"children", children}};
  }

  template <class T = MonsterBase>
  T* Spawn(const engine::Json& json, glm::vec3 pos, const EnemyData& data, int stage = 1, int turn = 0) {
    auto* go = engine::Prefab::InstantiateJson(json);
    // Placed before StartMonster, so the monster begins its battle at pos and not at the prefab's
    // origin.
    go->transform()->SetPosition(pos);
    T* m = go->GetComponent<T>();
    EXPECT_NE(m, nullptr);
    m->StartMonster(Battle(), MonsterDataInGame(data, stage, turn, 1.f));
    return m;
  }

 private:
  std::vector<std::string> oldRoots_;
};

/*
 * Lets a test drive the real hero frame by frame without the battle scene. A test adds monsters,
 * spawns the hero, sends gestures through Swipe and ticks frames. The hero reaches the battle
 * through a context in which HeroBattle plays the flow, HUD, tutorial and spawner roles, and its
 * calls end up in the world's recorder fields, while the monsters log their own blows. Engine,
 * tweens, input and game data are shared by the whole process, so SetUp brings them to a known
 * state before each test.
 */
#pragma once
// A bare battle for the real hero: the hero prefab from data/, the real physics and animator,
// stand-in monsters with real colliders, and a battle context of recorders in place of the
// battle controller, the spawner, the tutorial and the HUD.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "game/Registry.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/hero/HandAction.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroAttackState.h"
#include "game/battle/BattleContext.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroMoveState.h"
#include "game/hero/HeroStateAbs.h"
#include "game/hero/HeroStateController.h"
#include "game/monsters/MonsterBase.h"

// A monster that stands still and keeps a log of the blows it takes.
class FakeMonster : public MonsterBase {
 public:
  struct Blow {
    float damage;
    bool finishing;
    int frame;
  };
  std::vector<Blow> blows;
  // While set, Attacked returns false and leaves health and log untouched.
  bool refuse = false;
  int shown = 0, hidden = 0;  // target marker calls
  // Counts the call and still runs the real marker code; HideTarget does the same.
  void ShowTarget() override {
    ++shown;
    MonsterBase::ShowTarget();
  }
  void HideTarget() override {
    ++hidden;
    MonsterBase::HideTarget();
  }
  // Both updates are empty so that the base class's own behaviour does not move the monster or
  // make it act.
  void Update() override {}
  void FixedUpdate() override {}
  // Returns whether the blow was accepted. Death only clears isLive and the object stays, so a
  // test can still read the log of a dead monster.
  bool Attacked(float atk, bool isFinishAttack) override {
    if (refuse) return false;
    blows.push_back({atk, isFinishAttack, engine::Time::frameCount});
    hp -= atk;
    if (hp <= 0.f) isLive = false;
    return true;
  }
};

// HeroBattle needs the name for its reference. Its methods that touch the world's fields are
// defined at the end of this header, where the class is complete.
class HeroWorld;

// The battle as the hero sees it, recording into the world.
struct HeroBattle : BattleFlow, BattleHud, BattleTutorial, BattleSpawner {
  explicit HeroBattle(HeroWorld& w) : world(w) {}
  HeroWorld& world;
  bool tutorial = false;
  bool hints[4] = {false, false, false, false};  // by TutHint
  WeaponEnum WeaponCurrent() const override;
  glm::vec3 PositionSpawn(int) const override;
  void DoneTutIndex(int i) override;
  void RequestRevive() override;
  void ShowEndgame(bool isWin) override;
  void ShowDamage(BattleTarget*, float d, bool crit) override;
  void SetHeroHpMax(float v) override;
  void UpdateHeroHp(float v) override;
  bool IsTutorial() const override { return tutorial; }
  bool HintShowing(TutHint h) const override { return hints[static_cast<int>(h)]; }
  BattleTarget* FindNearestMonster(glm::vec3 p) override;
  // All four roles point at this one object, so it has to outlive the hero that uses the context.
  BattleContext Context() {
    BattleContext c;
    c.flow = this;
    c.hud = this;
    c.tutorial = this;
    c.spawner = this;
    return c;
  }
};

class HeroWorld : public ::testing::Test {
  // The recorder fields are protected, and HeroBattle writes to them directly.
  friend struct HeroBattle;

 protected:
  static constexpr float kDt = 1.f / 60.f;

  // Order matters: the data roots, component types and catalogues have to be in place before a
  // test spawns the hero from its prefab.
  void SetUp() override {
    auto& e = engine::Engine::Instance();
    e.Reset();
    engine::Tweens::Clear();
    engine::Time::timeScale = 1.f;
    engine::Input::SetScreenSize(1080, 1920);
    engine::Resources::SetRoots({std::string(TS_SOURCE_DIR) + "/data", std::string(TS_BINARY_DIR) + "/data"});
    RegisterGameComponents();
    engine::Random::InitState(11);
    FillCatalogues();
    // A fresh object drops progress that an earlier test may have left in this static.
    GameData::userData = UserData{};
    GameData::userData.levelCampaginComplete = 3;
    auto* padObj = engine::GameObject::Create("Pad");
    pad = padObj->AddComponent<HandAction>();
    // With device input off, gestures come only from Swipe.
    pad->readDeviceInput = false;
    Frames(1);
  }

  // Runs before the fixture's members are destroyed, so the hero goes away while the battle it
  // points to still exists.
  void TearDown() override {
    engine::Engine::Instance().Reset();
    engine::Tweens::Clear();
  }

  // Virtual so that a derived fixture can supply other numbers; SetUp calls it before any hero
  // exists. The static data is global, so the lists are assigned whole rather than added to, which
  // would make them grow with every test.
  virtual void FillCatalogues() {
    StaticGameData& sd = GameData::staticData();
    HeroData h;
    h.baseAtk = 100, h.baseAtkSpeed = 100, h.baseCritX = 50, h.baseHp = 1000;
    h.baseStats.attackPerSecond = 0.5f;  // one swing = 0.5 s at attack speed 100
    h.baseStats.critRate = 0.f;
    h.timeMoveRoll = 0.4f, h.timeMoveDash = 0.4f, h.verticalRange = 2.f, h.dashRange = 3.f;
    h.model = "Heroes/Hero";
    // Two equal entries, so hero index 0 and 1 give the same hero.
    sd.dataHeroes = {h, h};
    sd.dataWeapon.assign(3, WeaponData{});
    for (int i = 0; i < 3; ++i) {
      sd.dataWeapon[i].id = static_cast<WeaponEnum>(i);
      // The same range for all three weapons keeps the hero's reach independent of the weapon a
      // test picks.
      sd.dataWeapon[i].rangeAttack = 1.f;
    }
    sd.dataSkins.assign(9, SkinShopData{});
    for (int i = 0; i < 9; ++i) sd.dataSkins[i].skin = "Heroes/Skins/Skin" + std::to_string(i);
    sd.dataGloves.assign(6, GloveShopData{});
    sd.dataSwords.assign(6, SwordShopData{});
    sd.dataHammers.assign(6, HammerShopData{});
    for (int i = 0; i < 6; ++i) {
      sd.dataGloves[i].model = "Heroes/Weapons/Glove" + std::to_string(i);
      sd.dataSwords[i].model = "Heroes/Weapons/Sword" + std::to_string(i);
      sd.dataHammers[i].model = "Heroes/Weapons/Hammer" + std::to_string(i);
    }
  }

  // A stand-in monster: capsule mover tagged "Enemy"; its reach radius is radius + 1.
  FakeMonster* AddMonster(glm::vec3 pos, float hp = 1e6f, float radius = 0.5f) {
    auto* go = engine::GameObject::Create("Monster" + std::to_string(monsters.size()));
    go->tag = "Enemy";
    go->transform()->SetPosition(pos);
    auto* cc = go->AddComponent<engine::CharacterController>();
    cc->radius = radius;
    cc->height = 2.f;
    // Half the height of 2, which puts the bottom of the capsule on the ground at the object's
    // position.
    cc->center = {0, 1, 0};
    auto* m = go->AddComponent<FakeMonster>();
    m->_charactor = cc;
    m->hp = hp;
    m->isLive = true;
    // Taken before the monster joins the list, so ids start at 1.
    m->battleId = static_cast<int>(monsters.size()) + 1;
    // Joining this list is what lets FindNearestMonster return the monster.
    monsters.emplace_back(m);
    return m;
  }

  // Set the weapon and add the monsters first: the hero asks the battle for its weapon and spawn
  // point, and the search at the end finds only monsters already listed. With none, the hero comes
  // back without a target.
  Hero* SpawnHero(glm::vec3 at) {
    spawn = at;
    auto* go = engine::GameObject::Create("HeroController");
    controller = go->AddComponent<HeroController>();
    controller->InitHero(battle.Context());
    hero = controller->hero.get();
    Frames(1);  // the hero starts: state machine and states
    machine = hero->heroStateController.get();
    hero->FindMonsterTarget();  // as the battle does once turn 0 is spawned
    return hero;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(kDt);
  }
  // Rounds up to whole frames: 0.07 s is 4.2 frames and runs 5. The small subtraction keeps float
  // error from turning an exact count, such as 6 frames for 0.1 s, into 7.
  void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kDt - 1e-3f))); }
  // Runs frames until the predicate holds; false after `maxSeconds`.
  template <class P>
  bool RunUntil(P pred, float maxSeconds = 5.f) {
    // The predicate is checked before each frame, so one that already holds costs no time, and
    // once more after the last frame.
    for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
      if (pred()) return true;
      Frames(1);
    }
    return pred();
  }

  // States are compared by identity. These three checks need SpawnHero to have run, since machine
  // is null until then.
  bool InIdle() const { return machine->currentState.get() == machine->idleState.get(); }
  bool InMove() const { return machine->currentState.get() == machine->moveState.get(); }
  bool InAttack() const { return machine->currentState.get() == machine->attackState.get(); }
  glm::vec3 HeroPos() const { return hero->transform()->position(); }
  // Calls the pad's listeners directly, so a test can check the hero's reaction before the next
  // frame.
  void Swipe(HandAction::HAction a) { pad->OnHandActionCallback.Invoke(a); }

  HeroBattle battle{*this};
  HandAction* pad = nullptr;
  HeroController* controller = nullptr;
  Hero* hero = nullptr;
  HeroStateController* machine = nullptr;
  std::vector<engine::Ref<FakeMonster>> monsters;
  // Index into the three weapon entries, read through WeaponCurrent; set it before SpawnHero.
  int weapon = 0;
  glm::vec3 spawn{0.f};
  std::vector<int> tutSteps;
  // Searches that find nothing are counted too, which lets a test measure how often the hero
  // retries.
  int reviveRequests = 0, endScreens = 0, searches = 0;
  struct Number {
    float damage;
    bool crit;
  };
  std::vector<Number> numbers;
  // Maximum and current health share this list, in the order the hero sent them.
  std::vector<float> hpBar;
};

inline WeaponEnum HeroBattle::WeaponCurrent() const { return static_cast<WeaponEnum>(world.weapon); }
inline glm::vec3 HeroBattle::PositionSpawn(int) const { return world.spawn; }
inline void HeroBattle::DoneTutIndex(int i) { world.tutSteps.push_back(i); }
inline void HeroBattle::RequestRevive() { ++world.reviveRequests; }
inline void HeroBattle::ShowEndgame(bool isWin) {
  EXPECT_FALSE(isWin) << "the hero opens the end screen only as a loss";
  ++world.endScreens;
}
inline void HeroBattle::ShowDamage(BattleTarget*, float d, bool crit) { world.numbers.push_back({d, crit}); }
inline void HeroBattle::SetHeroHpMax(float v) { world.hpBar.push_back(v); }
inline void HeroBattle::UpdateHeroHp(float v) { world.hpBar.push_back(v); }
// Returns the nearest living monster, or null when there is none. The comparison is strict, so of
// two at the same distance the one added first wins. Empty references and dead monsters are passed
// over.
inline BattleTarget* HeroBattle::FindNearestMonster(glm::vec3 p) {
  ++world.searches;
  FakeMonster* best = nullptr;
  float bestD = 1e9f;
  for (auto& r : world.monsters)
    if (FakeMonster* m = r.get(); m && m->isLive) {
      float d = glm::distance(p, m->transform()->position());
      if (d < bestD) bestD = d, best = m;
    }
  return best;
}

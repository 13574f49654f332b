/*
 * Builds a real battle controller and spawner from JSON in a reset engine, while one recorder
 * answers for the partners the controller calls. MakeBattle creates the object, installs the
 * recorder in its context and runs a frame; Start then begins a stage. Turns advance through
 * FindTarget, which asks the real spawner once the doubles have been killed. What the controller
 * asked for lands in BattleRecord, which also holds the answers it gets back. Much of the state is
 * process-wide, so SetUp and TearDown reset or restore it around each test.
 */
#pragma once
// A bare world with the battle controller and spawner, monster doubles that die on request,
// and a recording context in place of the home screen, screens, hero, ads and analytics.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/battle/BattleContext.h"
#include "game/battle/GamePlayController.h"
#include "game/monsters/MonsterController.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/monsters/MonsterBase.h"

// SetUp has to call both before a battle is made, because the prefab JSON names component types by
// string.
void RegisterBattleComponents();
void RegisterMonstersComponents();

// Stands in for a species: starting makes it live and active, Kill puts it away as a dead
// monster does (not live, object inactive).
struct FakeMonster : MonsterBase {
  // Goes above 1 when the same object is started again instead of a new one being made.
  int starts = 0;
  int lastTurn = -1;
  void ReadFields(const engine::Fields&) override {}
  void Update() override {}
  void FixedUpdate() override {}
  void StartMonster(const BattleContext& b, const MonsterDataInGame& data) override {
    ++starts;
    battle = b;
    // Reads the context stored on the line above, so the two assignments cannot be swapped.
    battleId = battle.flow->NextBattleMonsterId();
    _data = data;
    isLive = true;
    gameObject()->SetActive(true);
  }
  // Posts no MONSTER_DEAD and does not tell the spawner. The turn moves on at the next FindTarget,
  // and tests that need the event post it themselves.
  void Kill() {
    isLive = false;
    gameObject()->SetActive(false);
  }
};

// Holds both directions of traffic. tutorial, heroDead, heroPos and tuning are answers a test sets
// for the controller to read; the counters and lists are what it did. The tutorial flag is also
// written back by the controller.
struct BattleRecord {
  std::vector<std::string> calls;
  std::vector<std::pair<int, std::string>> interstitials;
  std::vector<std::pair<bool, int>> endgames;
  int revives = 0, powerUpOffers = 0, powerUpButtons = 0, heroInits = 0, targetSearches = 0;
  bool tutAll = false, tutAttack = false, tutMove = false, tutStart = false;
  bool tutorial = false;
  bool heroDead = false;
  // While empty, FindTarget searches from the hero's spawn point instead.
  std::optional<glm::vec3> heroPos;
  BattleTuning tuning;
  std::vector<PowerUpData> powerUps;
  // Compares whole strings, so "stage 5" does not count "stage 50".
  int Count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
};

// The recorder refers to the fixture and the fixture contains the recorder, so one of them has to
// be declared ahead.
struct BattleTest;

// Every part of the battle's context but the controller's own face, recording into a
// BattleRecord; the hero's target search asks the real spawner.
struct RecordingBattle : BattleHud, BattleTutorial, BattleScreens, BattleEconomy, BattleServices, BattleHeroes {
  BattleRecord& r;
  BattleTest& test;
  RecordingBattle(BattleRecord& rec, BattleTest& t) : r(rec), test(t) {}
  // The context keeps plain pointers to this recorder, which must therefore outlive the battle.
  // Its flow member is left alone, since that is the controller's own side.
  void Install(BattleContext& c) {
    c.hud = this;
    c.tutorial = this;
    c.screens = this;
    c.economy = this;
    c.services = this;
    c.heroes = this;
  }
  void ShowStage(int n) override { r.calls.push_back("stage " + std::to_string(n)); }
  void ShowHint(TutHint hint, bool on) override { Hint(hint) = on; }
  // The cast lets the const query share Hint with ShowHint; the flag is just read here.
  bool HintShowing(TutHint hint) const override { return const_cast<RecordingBattle*>(this)->Hint(hint); }
  void ShowInGamePowerUp() override {
    ++r.powerUpOffers;
    engine::Time::timeScale = 0.f;  // as the home screen does
  }
  void ShowPowerUpButton() override { ++r.powerUpButtons; }
  void OpenRevive() override { ++r.revives; }
  void OpenEndgame(bool win, int gold) override { r.endgames.push_back({win, gold}); }
  void SetUiCamera(engine::GameObject*) override { r.calls.push_back("camera"); }
  void PlayBattleMusic() override { r.calls.push_back("music"); }
  void ApplySoundSwitches() override { r.calls.push_back("sound"); }
  // The stage's gold, from the completed count at the moment it is asked.
  int GoldBonusStage() const override { return 1000 + 100 * GameData::userData.levelCampaginComplete; }
  bool IsTutorial() const override { return r.tutorial; }
  void SetTutorial(bool on) override { r.tutorial = on; }
  void InitHero() override {
    ++r.heroInits;
    // Runs inside the controller's call, so a check sees the battle as it is at that moment. An
    // empty function is skipped.
    if (onInitHero) onInitHero();
  }
  void FindTarget() override;
  bool IsDead() const override { return r.heroDead; }
  std::optional<glm::vec3> Position() const override { return r.heroPos; }
  void Revive() override { r.calls.push_back("revive hero"); }
  void AddPowerUp(const PowerUpData& d) override { r.powerUps.push_back(d); }
  BattleTuning Tuning() const override { return r.tuning; }
  void ShowInterstitial(int level, const std::string& placement) override { r.interstitials.push_back({level, placement}); }
  void ShowBanner(int level) override { r.calls.push_back("banner " + std::to_string(level)); }
  void LogPlayStart(int level) override { r.calls.push_back("log play " + std::to_string(level)); }
  std::function<void()> onInitHero;  // a test's check at the moment the hero is made

 private:
  // Returns a reference so that one mapping serves both setting and reading. The return after the
  // switch covers values outside the listed cases.
  bool& Hint(TutHint h) {
    switch (h) {
      case TutHint::ALL: return r.tutAll;
      case TutHint::ATTACK: return r.tutAttack;
      case TutHint::MOVE: return r.tutMove;
      case TutHint::START_GAME: return r.tutStart;
    }
    return r.tutAll;
  }
};

struct BattleTest : ::testing::Test {
  std::string dir;
  std::vector<std::string> lines;
  int sink = 0;
  BattleRecord rec;
  // Keeps a reference to rec, which is declared above it and so is constructed first and destroyed
  // last.
  RecordingBattle recorder{rec, *this};
  GamePlayController* game = nullptr;
  MonsterController* spawner = nullptr;
  // Copies of the random-stage tables, which are static: a test that draws stages must not change
  // what later tests draw.
  std::map<std::string, std::vector<int>> savedLast;
  std::map<std::string, int> savedCount;
  int wins = 0;

  static std::vector<glm::vec3> Points() {
    // Ten points 4 apart on a line; entry 7 (point 8) is the hero's start.
    std::vector<glm::vec3> p;
    // x runs from 0 to 36, which puts the hero's point at 28 with its nearest neighbours at 24 and
    // 32.
    for (int i = 0; i < 10; ++i) p.emplace_back(4.f * static_cast<float>(i), 0.f, 0.f);
    return p;
  }

  // A derived fixture calls this first and then MakeBattle, which needs the roots, registrations
  // and enemy data prepared here.
  void SetUp() override {
    engine::Engine::Instance().Reset();
    // The process id and test name keep tests that run side by side out of each other's files.
    dir = (std::filesystem::temp_directory_path() /
           ("ts_battle_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/Monsters");
    ASSERT_TRUE(engine::SettingsStore::Main().Open(dir + "/s.db"));
    engine::log::SetLevel(engine::log::Level::Info);  // a booted game in the same run may have raised it
    // The sink captures this fixture, so its id is kept and TearDown removes it.
    sink = engine::log::AddSink([this](engine::log::Level, const std::string& m) { lines.push_back(m); });

    // Monster templates of the doubles shadow the real ones (first root wins).
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 100, 101, 102, 103}) {
      std::ofstream(dir + "/Monsters/Monster" + std::to_string(id) + ".json")
          << R"({"name": "Monster)" << id << R"(", "tag": "Enemy", "components": [{"type": "FakeMonster"}]})";
    }
    engine::Resources::SetRoots({dir, TS_SOURCE_DIR "/data"});
    // Both caches are emptied after the roots change, so that nothing loaded under an earlier
    // test's roots is used again.
    engine::Prefab::ClearCache();
    StageData::ClearAssetCache();
    RegisterBattleComponents();
    RegisterMonstersComponents();
    engine::ComponentRegistry::Register<FakeMonster>("FakeMonster");

    auto& enemies = GameData::staticData().dataEnemies;
    enemies.clear();
    // The same ids as the templates above, so each double also has stats; a new id belongs in both
    // lists.
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 100, 101, 102, 103}) {
      EnemyData e;
      e.id = static_cast<EnemyID>(id);
      e.khp = 1.f;
      e.katk = 1.f;
      e.baseStats.maxHp = 100.f;
      e.atkBase = 10.f;
      enemies.push_back(e);
    }
    GameData::userData = UserData();
    savedLast = StageRandomConfig::lastRandom;
    savedCount = StageRandomConfig::countReset;
    engine::Time::timeScale = 1.f;
    GamePlayController::_state = GameState::INIT;
  }

  // The sink goes before the engine reset, and the engine goes while the recorder its context
  // points to is still alive. The store is closed before its folder is deleted.
  void TearDown() override {
    StageRandomConfig::lastRandom = savedLast;
    StageRandomConfig::countReset = savedCount;
    StageRandomConfig::millisecondClock = nullptr;
    engine::log::RemoveSink(sink);
    engine::Engine::Instance().Reset();
    engine::SettingsStore::Main().Close();
    engine::Time::timeScale = 1.f;
    StageData::ClearAssetCache();
    std::filesystem::remove_all(dir);
  }

  // The hero's target search.
  MonsterBase* FindTarget() {
    ++rec.targetSearches;
    // Without a set position the search starts at (28, 0, 0). It is also the step that brings in
    // the next turn, or the win, when nothing is left alive.
    return spawner->FindNearestMonster(rec.heroPos.value_or(game->GetPositionSpawn(7)));
  }

  // The battle object as the scene holds it, then one frame so that it starts.
  void MakeBattle(std::vector<glm::vec3> posTeams = {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}}) {
    engine::Json points = engine::Json::array();
    for (auto& p : Points()) points.push_back({p.x, p.y, p.z});
    engine::Json teams = engine::Json::array();
    for (auto& p : posTeams) teams.push_back({p.x, p.y, p.z});
    // "." makes the two components find each other on this same object. With randomArena off, the
    // battle keeps the points given here.
    engine::Json battle = {
        {"name", "Battle"},
        {"components",
         {{{"type", "GamePlayController"}, {"monsterController", "."}, {"posSpawns", points}, {"dvkc", 1.0},
           {"randomArena", false}},
          {{"type", "MonsterController"}, {"gameController", "."}, {"posTeams", teams}}}}};
    auto* go = engine::Prefab::InstantiateJson(battle, nullptr, "test battle");
    game = go->GetComponent<GamePlayController>();
    spawner = go->GetComponent<MonsterController>();
    // Has to precede the first frame, in which the controller already calls for the camera, sound
    // and banner.
    recorder.Install(game->context);
    EventDispatcher::Instance()->RegisterListener(
        EventID::WIN_GAME, EventListener(go, "wins", [this](engine::Component*, const void*) { ++wins; }));
    Frames(1);
  }

  void Start(int completedStages) {
    // Set before GameStart, which plays the stage after this count: Start(9) plays stage 10.
    GameData::userData.levelCampaginComplete = completedStages;
    game->GameStart();
  }

  std::vector<FakeMonster*> Live() const {
    std::vector<FakeMonster*> out;
    // Entries can be null or dead and are skipped. The cast relies on the templates written in
    // SetUp, which hold FakeMonster components.
    for (auto& m : spawner->monsters)
      if (m && m->isLive) out.push_back(static_cast<FakeMonster*>(m.get()));
    return out;
  }
  void KillAll() {
    for (auto* m : Live()) m->Kill();
  }
  // Kills every turn's monsters until the stage is won.
  void WinStage() {
    // One pass clears one turn. The limit of 200 ends the loop if no win comes, so callers check
    // isEndgame or its effects.
    for (int guard = 0; guard < 200 && !game->isEndgame; ++guard) {
      KillAll();
      FindTarget();
    }
  }

  // At the default step ten frames are one second, the scale the timing tests count in.
  static void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(dt);
  }
  bool Logged(const std::string& text) const {
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

// Defined here because BattleTest must be complete, and inline because several test files include
// this header.
inline void RecordingBattle::FindTarget() { test.FindTarget(); }

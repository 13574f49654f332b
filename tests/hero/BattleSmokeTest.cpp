// The real hero in the real battle: booted game, authored data, real monsters. Taps with
// rolls and steps in between must bring monsters down, and no call may fail on the way.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Boot.h"
#include "engine/io/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/battle/GamePlayController.h"
#include "game/monsters/MonsterController.h"
#include "game/core/GameData.h"
#include "game/hero/HandAction.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/monsters/MonsterBase.h"

namespace {

// Plays a fixed gesture pattern for up to a minute of game time and passes once three of the
// monsters the hero has targeted are dead. The fixed seed and frame step keep the run repeatable.
TEST(BattleSmokeTest, GesturesBringMonstersDownWithoutFailures) {
  BootConfig c;
  c.dataDirs = DefaultDataDirs();
  c.saveDir = (std::filesystem::temp_directory_path() / ("ts-hero-smoke-" + std::to_string(::getpid()))).string();
  c.logToFile = false;
  c.logLevel = "warn";
  c.seed = 5;
  std::string error;
  ASSERT_TRUE(Boot(c, error)) << error;
  for (int i = 0; i < 60 * 10 && engine::Engine::Instance().activeSceneName() != "Game"; ++i) RunFrames(1, 1.f / 60.f);
  ASSERT_EQ(engine::Engine::Instance().activeSceneName(), "Game");
  RunFrames(5, 1.f / 60.f);
  GameData::userData.levelCampaginComplete = 1;
  GameData::Instance()->isTutorial = false;  // stage 2: no tutorial, damage is real
  GamePlayController* battle = GamePlayController::Instance();
  ASSERT_NE(battle, nullptr);
  // The weapon is chosen before GameStart, so the battle begins with it already set.
  battle->weaponCurrent = WeaponEnum::KATANA;
  battle->GameStart();
  RunFrames(2, 1.f / 60.f);
  // A missing controller object becomes a null pointer here, so the assertion below reports it
  // instead of the test crashing.
  HeroController* hc = battle->heroControllerObject ? battle->heroControllerObject->GetComponent<HeroController>() : nullptr;
  ASSERT_NE(hc, nullptr);
  Hero* hero = hc->hero.get();
  ASSERT_NE(hero, nullptr);
  HandAction* pad = HandAction::instance.get();
  ASSERT_NE(pad, nullptr);
  ASSERT_TRUE(pad->isEnable);
  std::vector<std::string> failures;
  // Keeps only messages of Error level or above that contain the word "exception"; other errors do
  // not fail the test. The sink captures the local list by reference, so it has to be removed
  // before the test returns.
  int sink = engine::log::AddSink([&](engine::log::Level l, const std::string& m) {
    if (l >= engine::log::Level::Error && m.find("exception") != std::string::npos) failures.push_back(m);
  });
  using A = HandAction::HAction;
  // One gesture goes out every 9 frames, so the ten take 90 frames, 1.5 s, and then repeat. Left
  // is paired with right and up with down, which keeps the hero from drifting steadily one way.
  const A gestures[] = {A::Click, A::Click, A::Left, A::Click, A::Click, A::Right, A::Up, A::Click, A::Down, A::Click};
  int kills = 0;
  std::vector<engine::Ref<MonsterBase>> seen;
  for (int frame = 0; frame < 60 * 60 && kills < 3; ++frame) {
    if (frame % 9 == 0) pad->OnHandActionCallback.Invoke(gestures[(frame / 9) % std::size(gestures)]);
    RunFrames(1, 1.f / 60.f);
    // With no target, or one that is not a MonsterBase, the cast gives null and the frame adds
    // nothing to the list.
    if (auto* t = dynamic_cast<MonsterBase*>(hero->monsterTarget.get())) {
      bool known = false;
      // The same monster stays the target for many frames, so it is listed once by address;
      // otherwise one death would count several times.
      for (auto& r : seen) known |= r.get() == t;
      if (!known) seen.emplace_back(t);
    }
    // Kills are recounted from zero every frame over the monsters seen so far. A reference that
    // has become empty no longer counts.
    kills = 0;
    for (auto& r : seen)
      if (r && !r->isLive) ++kills;
  }
  EXPECT_GE(kills, 3) << "targets seen: " << seen.size() << (hero->isDead ? ", hero dead" : "") << ", hero at " << hero->transform()->position().x << ","
                      << hero->transform()->position().z;
  engine::log::RemoveSink(sink);
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(failures.empty()) << failures.front();
  Shutdown();
  std::filesystem::remove_all(c.saveDir);
}

}  // namespace

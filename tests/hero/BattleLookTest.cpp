// A picture of the real battle a few seconds in (build dir: hero-battle.png): the battle
// camera behind the hero, looking at its target.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Boot.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "game/battle/CameraController.h"
#include "game/battle/GamePlayController.h"
#include "game/core/GameData.h"
#include "game/hero/HandAction.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/monsters/MonsterBase.h"

namespace {

// Runs about two seconds of battle on the booted game, then checks the camera's height and
// direction as numbers before saving the picture. The window is presented after each frame, so the
// screenshot shows the last one simulated.
TEST(BattleLookTest, CameraFramesHeroAndTarget) {
  BootConfig c;
  c.dataDirs = DefaultDataDirs();
  // The process id in the name keeps test runs going on at the same time out of each other's
  // saves. The directory is removed at the end.
  c.saveDir = (std::filesystem::temp_directory_path() / ("ts-hero-look-" + std::to_string(::getpid()))).string();
  c.logToFile = false;
  c.logLevel = "error";
  c.seed = 8;
  std::string error;
  ASSERT_TRUE(Boot(c, error)) << error;
  engine::render::Window window;
  engine::render::WindowOptions wo;
  wo.headless = true;
  if (!window.Create(wo)) {
    // Boot has already succeeded here and GTEST_SKIP returns from the test, so the game has to be
    // shut down first.
    Shutdown();
    GTEST_SKIP() << "no offscreen GL";
  }
  // Waits for the Game scene for at most 600 frames, ten simulated seconds.
  for (int i = 0; i < 60 * 10 && engine::Engine::Instance().activeSceneName() != "Game"; ++i) {
    RunFrames(1, 1.f / 60.f);
    window.Present();
  }
  GameData::userData.levelCampaginComplete = 1;
  GameData::Instance()->isTutorial = false;
  GamePlayController* battle = GamePlayController::Instance();
  battle->weaponCurrent = WeaponEnum::AXE;
  battle->GameStart();
  Hero* hero = battle->context.heroes->TheHero();
  for (int f = 0; f < 60 * 2; ++f) {
    // The swipes come at 0.5 s and 1 s. The second leaves 60 more frames for the roll to finish
    // and the camera to catch up before it is measured.
    if (f == 30 || f == 60) HandAction::instance->OnHandActionCallback.Invoke(HandAction::HAction::Left);
    RunFrames(1, 1.f / 60.f);
    window.Present();
  }
  ASSERT_NE(hero->monsterTarget.get(), nullptr);
  CameraController* cam = CameraController::instance.get();
  ASSERT_NE(cam, nullptr);
  // Behind the hero, away from the target, at the authored height.
  glm::vec3 h = hero->transform()->position(), t = hero->monsterTarget->transform()->position();
  glm::vec3 p = cam->transform()->position();
  EXPECT_NEAR(p.y, cam->heightPlayerToCamare, 0.05f);
  glm::vec2 away = glm::normalize(glm::vec2(h.x - t.x, h.z - t.z));
  glm::vec2 camFromHero = glm::vec2(p.x - h.x, p.z - h.z);
  // Both vectors are unit length on the ground plane, so 0.8 lets the camera stand up to about 37
  // degrees off the line from target through hero.
  EXPECT_GT(glm::dot(away, glm::normalize(camFromHero)), 0.8f);
  std::printf("camera %.2f %.2f %.2f hero %.2f %.2f target %.2f %.2f\n", p.x, p.y, p.z, h.x, h.z, t.x, t.z);
  EXPECT_TRUE(window.Screenshot(std::string(TS_BINARY_DIR) + "/hero-battle.png"));
  Shutdown();
  std::filesystem::remove_all(c.saveDir);
}

}  // namespace

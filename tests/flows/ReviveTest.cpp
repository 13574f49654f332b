// A revived hero stands up at once, the camera back on the fight, the immunity on show.
#include "FlowWorld.h"
#include "engine/anim/Animator.h"
#include "game/battle/CameraController.h"
#include "game/hero/HeroStateController.h"
#include "game/hero/HeroStateAbs.h"
#include "game/monsters/MonsterBase.h"

TEST_F(FlowWorld, ARevivedHeroStandsUpAtOnceUnderTheBattleCamera) {
  BootGame(3);
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
  RemoteConfig::CONFIG.enableInGameInter = false;
  Hero* hero = TheHero();
  hero->data->hp = 1.f;
  ASSERT_TRUE(RunUntil([] { return Screen("ui_revive") != nullptr; }, 90.0));
  Seconds(0.6f);
  ASSERT_EQ(hero->animator->currentStateName(), "Die");
  // The video, watched to its reward and closed with its X.
  Tap(Centre(Widget(Screen("ui_revive"), "btRevive")));
  ASSERT_TRUE(AdShowing());
  Seconds(1.2f);
  Tap(AdCloseButton());
  ASSERT_FALSE(AdShowing());
  Frames(3);
  ASSERT_FALSE(hero->isDead) << "no revive";
  // Standing, in the idle pose, without a tap: the body upright again, not tilted back as the
  // fall left it.
  EXPECT_NE(hero->animator->currentStateName(), "Die");
  engine::Transform* body = hero->animator->transform()->Find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_GT(glm::dot(body->rotation() * glm::vec3(0.f, 1.f, 0.f), glm::vec3(0.f, 1.f, 0.f)), 0.98f)
      << "the revived hero still lies on his back";
  EXPECT_EQ(hero->heroStateController->currentState.get(), hero->heroStateController->idleState.get())
      << "the machine stayed in the dead state";
  EXPECT_TRUE(Shown(hero->objImmortal.get())) << "the immunity is not shown";
  // The camera looks at the hero and a living target again, from behind and above the hero.
  CameraController* cam = CameraController::instance.get();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->transPlayer, hero->transform());
  ASSERT_NE(hero->monsterTarget.get(), nullptr);
  EXPECT_TRUE(hero->monsterTarget->IsLive());
  EXPECT_EQ(cam->transTarget, hero->monsterTarget->transform());
  // ... from the side, not from straight above, even with monsters crowding him.
  Seconds(0.3f);
  const glm::vec3 look = cam->transform()->forward();
  EXPECT_GT(look.y, -0.9f) << "the camera looks straight down";
  // A swipe moves him at once (once the offer has played its close).
  ASSERT_TRUE(RunUntil([] { return Screen("ui_revive") == nullptr; }, 2.0));
  auto g = WatchPad();
  const glm::vec3 before = hero->transform()->position();
  Swipe({engine::Input::screenWidth() * 0.3f, engine::Input::screenHeight() * 0.3f},
        {engine::Input::screenWidth() * 0.3f, 0.f});
  Seconds(0.6f);
  EXPECT_EQ(g->Count(HandAction::HAction::Right), 1);
  EXPECT_GT(glm::distance(before, hero->transform()->position()), 0.3f) << "the revived hero did not move";
}

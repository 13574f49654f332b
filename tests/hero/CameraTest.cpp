/*
 * Checks the battle camera on an otherwise empty engine: how it shakes, how it follows a hero and
 * target pair, and how it clamps a position to margins. The fixture places the camera at (1, 2, 3)
 * and ticks one frame; the tests then call the controller directly, tick frames of 0.02 s by hand
 * and read the position back. Engine, screen size and random state are shared by the whole
 * process, so they are set anew for each test.
 */
#include <gtest/gtest.h>

#include "engine/io/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "game/battle/CameraController.h"

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Instance().Reset();
    engine::Input::SetScreenSize(1080, 1920);
    // Shakes are random, and a fixed seed makes their offsets the same on every run.
    engine::Random::InitState(3);
    auto* go = engine::GameObject::Create("Camera");
    go->transform()->SetPosition({1, 2, 3});
    cam = go->AddComponent<CameraController>();
    Frame();
  }
  void TearDown() override { engine::Engine::Instance().Reset(); }
  static void Frame(float dt = 0.02f) { engine::Engine::Instance().Tick(dt); }
  glm::vec3 Pos() const { return cam->transform()->position(); }
  CameraController* cam = nullptr;
};

TEST_F(CameraTest, WithoutATargetTheCameraStaysButStillShakes) {
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Pos(), glm::vec3(1, 2, 3));
  cam->AddShake(CameraShakeType::Medium);
  Frame();
  EXPECT_NE(Pos(), glm::vec3(1, 2, 3));
  // A Medium shake may move the camera at most 0.1 from its rest point; the small extra allows for
  // float rounding.
  EXPECT_LE(glm::distance(Pos(), glm::vec3(1, 2, 3)), 0.1f + 1e-5f);
  // With the frame above this makes 13 frames, 0.26 s, by which time the shake has to be over and
  // the position restored exactly.
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(cam->shakeDuration, 0.f);
  EXPECT_EQ(Pos(), glm::vec3(1, 2, 3)) << "back where it began";
}

TEST_F(CameraTest, FollowsBehindTheHeroAwayFromTheTargetAndLooksAtIt) {
  auto* hero = engine::GameObject::Create("Hero");
  auto* monster = engine::GameObject::Create("Monster");
  hero->transform()->SetPosition({0, 0, 0});
  monster->transform()->SetPosition({0, 0, 5});
  cam->SetTargetCamera(hero->transform(), monster->transform());
  // The gap halves each frame, so after 60 frames nothing measurable is left and the final place
  // can be checked closely. The hero is at z 0 and the target at z 5, which puts the camera at z
  // -2, on the far side of the hero.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(Pos().x, 0.f, 1e-3f);
  EXPECT_NEAR(Pos().y, 2.f, 1e-3f) << "absolute height";
  EXPECT_NEAR(Pos().z, -2.f, 1e-3f);
  glm::vec3 toTarget = glm::normalize(glm::vec3(0, 0, 5) - Pos());
  EXPECT_GT(glm::dot(cam->transform()->forward(), toTarget), 0.999f);
  // Half the remaining way each frame.
  hero->transform()->SetPosition({4, 0, 0});
  monster->transform()->SetPosition({4, 0, 5});
  glm::vec3 before = Pos();
  Frame();
  EXPECT_NEAR(Pos().x, before.x + (4.f - before.x) * 0.5f, 1e-4f);
  // A destroyed target stops the follow rather than reading freed memory.
  engine::GameObject::Destroy(monster);
  Frame();
  // The camera was only halfway to x 4 when the target went, so a follow still running would move
  // it again in the next frame.
  glm::vec3 stay = Pos();
  Frame();
  EXPECT_EQ(Pos(), stay);
}

TEST_F(CameraTest, ANewShakeReplacesTheRunningOne) {
  cam->AddShake(CameraShakeType::Light);
  EXPECT_FLOAT_EQ(cam->shakeAmount, 0.05f);
  EXPECT_FLOAT_EQ(cam->shakeDuration, 0.15f);
  Frame();
  glm::vec3 jittered = Pos();
  cam->AddShake(CameraShakeType::Heavy);
  EXPECT_FLOAT_EQ(cam->shakeAmount, 0.3f);
  EXPECT_FLOAT_EQ(cam->shakeDuration, 0.3f);
  EXPECT_EQ(cam->originalPos, jittered) << "restarts from where the camera is";
  cam->AddShake(CameraShakeType::None);
  EXPECT_FLOAT_EQ(cam->shakeDuration, 0.3f) << "None changes nothing";
  // A value outside the enum ends the running shake, while None above leaves it alone.
  cam->AddShake(static_cast<CameraShakeType>(9));
  EXPECT_FLOAT_EQ(cam->shakeDuration, 0.f);
}

TEST_F(CameraTest, DefaultMarginsNeverClampABattlePositionAndSetMarginsDo) {
  for (glm::vec3 p : {glm::vec3(0, 2, 0), glm::vec3(-40, 2, 35), glm::vec3(60, 5, -60)})
    EXPECT_EQ(cam->ClampPosition(p), p);
  EXPECT_NEAR(cam->vertExtent, 5.f, 1e-6f);
  EXPECT_NEAR(cam->horzExtent, 5.f * 1080.f / 1920.f, 1e-5f);
  cam->marginLeft = -10, cam->marginRight = 10, cam->marginTop = 8, cam->marginBottom = -8;
  glm::vec3 c = cam->ClampPosition({-20, 20, 7});
  // The margins bound the edge of the view, not its centre. The half width is 5 * 1080 / 1920 =
  // 2.8125, so x -20 is raised to -10 + 2.8125 = -7.1875, and y 20 is lowered to 8 - 5 = 3.
  EXPECT_NEAR(c.x, -10 + cam->horzExtent, 1e-5f);
  EXPECT_NEAR(c.y, 8 - cam->vertExtent, 1e-5f);
  EXPECT_EQ(c.z, 7.f);
}

}  // namespace

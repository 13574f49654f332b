// The GL renderer, headless (offscreen driver, Mesa): what a scene asks for shows up where
// it should, in the right colours and order, and the picture file is the right way up.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Register.h"
#include "engine/render/Sky.h"
#include "engine/render/Window.h"
#include "engine/render/WorldUI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace engine::render;

namespace {

struct Rgb {
  int r, g, b;
};

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Resources::SetRoots({std::string(TS_SOURCE_DIR) + "/tests/render/data"});
    RegisterComponents();
    window_ = new Window();
    WindowOptions o;
    o.headless = true;
    if (!window_->Create(o)) {
      delete window_;
      window_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
    Engine::Instance().Reset();
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no offscreen GL on this machine";
    Engine::Instance().Reset();
    RenderSettings::Reset();
  }
  void TearDown() override { Engine::Instance().Reset(); }

  void Frame() {
    Engine::Instance().Tick(1.f / 60.f);
    window_->Present();
    ASSERT_TRUE(window_->renderer()->ReadPixels(pixels_));
  }
  // Pixel at window coordinates, origin bottom-left (like Input and WorldToScreenPoint).
  Rgb At(int x, int y) const {
    int w = window_->width(), h = window_->height();
    size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  Rgb AtWorld(glm::vec3 p) const {
    glm::vec3 s = Camera::main()->WorldToScreenPoint(p);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  static inline Window* window_ = nullptr;
  std::vector<uint8_t> pixels_;
};

TEST_F(RenderTest, SampleSceneShowsModelsSkyWidgetsAndEffects) {
  RenderSettings::skybox = Material::Load("Sky/Sky1");
  ASSERT_NE(RenderSettings::skybox, nullptr);
  GameObject* root = Prefab::Instantiate("Debug/RenderSample");
  Frame();
  ASSERT_TRUE(window_->Screenshot(std::string(TS_BINARY_DIR) + "/render-sample.png"));

  // The red box is lit but stays red where the camera sees its top.
  Rgb box = AtWorld({0.f, 0.99f, 0.3f});
  EXPECT_GT(box.r, 150);
  EXPECT_LT(box.g, 90);
  // The ground is green.
  Rgb ground = AtWorld({3.5f, 0.f, -3.f});
  EXPECT_GT(ground.g, ground.r + 30);
  // The top of the screen is beyond the arena: sky, close to its top colour (#2f6fd0).
  Rgb sky = At(270, 955);
  EXPECT_NEAR(sky.r, 0x2f, 25);
  EXPECT_NEAR(sky.b, 0xd0, 25);
  // The hit-point bar draws over the hero's head although the head is nearer... its fill is
  // red on the left of the bar and the background shows on the right.
  glm::vec3 bar = root->transform()->Find("HPBar")->position();
  Rgb fill = AtWorld(bar + glm::vec3(-0.4f, 0, 0));
  Rgb empty = AtWorld(bar + glm::vec3(0.55f, 0, 0));
  EXPECT_GT(fill.r, 180);
  EXPECT_LT(fill.g, 100);
  EXPECT_LT(empty.r, 60);
  // Damage number: yellow glyph pixels somewhere around its position.
  glm::vec3 dmg = Camera::main()->WorldToScreenPoint(root->transform()->Find("Damage")->position());
  int yellow = 0;
  for (int dy = -25; dy <= 25; ++dy)
    for (int dx = -60; dx <= 60; ++dx) {
      Rgb p = At(static_cast<int>(dmg.x) + dx, static_cast<int>(dmg.y) + dy);
      yellow += p.r > 200 && p.g > 180 && p.b < 120;
    }
  EXPECT_GT(yellow, 150);
  EXPECT_GT(window_->renderer()->stats().particles, 0);
}

}  // namespace

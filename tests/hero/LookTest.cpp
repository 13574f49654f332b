// Pictures of the hero for a person to look at (build dir: hero-<weapon>-<pose>.png), and a
// check that the model draws where it stands, in the chosen skin.
#include "HeroWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Window.h"

namespace {

class LookTest : public HeroWorld {
 protected:
  static void SetUpTestSuite() {
    window_ = new engine::render::Window();
    engine::render::WindowOptions o;
    o.headless = true;
    if (!window_->Create(o)) {
      delete window_;
      window_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no offscreen GL on this machine";
    HeroWorld::SetUp();
    engine::Input::SetScreenSize(window_->width(), window_->height());
    auto* camObj = engine::GameObject::Create("Camera");
    camObj->transform()->SetPosition({2.2f, 1.6f, 3.2f});
    camObj->transform()->LookAt({0, 0.9f, 0});
    auto* cam = camObj->AddComponent<engine::render::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.4f;
  }
  void Shot(const std::string& name) {
    window_->Present();
    ASSERT_TRUE(window_->renderer()->ReadPixels(px));
    ASSERT_TRUE(window_->Screenshot(std::string(TS_BINARY_DIR) + "/hero-" + name + ".png"));
  }
  std::vector<uint8_t> px;
  static inline engine::render::Window* window_ = nullptr;
};

TEST_F(LookTest, EachWeaponIdleAndMidSwing) {
  const char* names[] = {"gloves", "katana", "hammer"};
  for (int w = 0; w < 3; ++w) {
    weapon = w;
    auto* m = AddMonster({0, 0, -2.5f});
    SpawnHero({0, 0, 0});
    hero->FacePoint({0, 0, 5});  // face the camera side for the picture
    Frames(2);
    Shot(std::string(names[w]) + "-idle");
    // Some of the torso shows past the arms and the weapon.
    int blue = 0;
    for (float dx : {-0.15f, 0.f, 0.15f})
      for (float y : {1.2f, 1.45f}) {
        glm::vec3 sp = engine::render::Camera::main()->WorldToScreenPoint({dx, y, 0.1f});
        int x = static_cast<int>(sp.x), yy = static_cast<int>(sp.y);
        size_t i = (static_cast<size_t>(window_->height() - 1 - yy) * window_->width() + x) * 4;
        blue += px[i + 2] > px[i] + 40;
      }
    EXPECT_GE(blue, 2) << "the torso wears the blue default skin";
    // Mid-swing of the finisher, whose pose differs most from the rest.
    hero->playerAnimAttack(3);
    Seconds(hero->data->atkDelay * 3 * 0.4f);
    Shot(std::string(names[w]) + "-finisher");
    engine::GameObject::Destroy(hero->gameObject());
    engine::GameObject::Destroy(m->gameObject());
    Frames(1);
    monsters.clear();
  }
}

}  // namespace

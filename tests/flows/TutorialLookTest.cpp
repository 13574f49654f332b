// The first battle drawn offscreen as the player plays it: when "SWIPE TO MOVE" asks for a
// swipe toward the next monster, that monster shows on the picture (what stands between it
// and the camera fades away).
#include <algorithm>
#include <cstdlib>

#include "FlowWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/bot/AutoplayBot.h"
#include "game/monsters/MonsterBase.h"

namespace {

// Pixels of the monster's body the player sees: a frame (the scene and the interface over it)
// is drawn, then one more with no time passing and the monster's own meshes switched off; the
// pixels inside its projected box that change are the ones that show it.
int VisibleBodyPixels(engine::render::Window& window, MonsterBase* monster) {
  engine::render::Renderer* r = window.renderer();
  engine::render::Camera* cam = engine::render::Camera::main();
  if (!r || !cam) return -1;
  std::vector<uint8_t> with, without;
  auto frame = [&](std::vector<uint8_t>& out) {
    engine::Engine::Instance().Tick(0.f);
    window.Present();
    return r->ReadPixels(out);
  };
  if (!frame(with)) return -1;
  std::vector<engine::render::MeshRenderer*> hidden;
  for (auto* m : monster->gameObject()->GetComponentsInChildren<engine::render::MeshRenderer>())
    if (m->enabled()) {
      m->SetEnabled(false);
      hidden.push_back(m);
    }
  bool ok = frame(without);
  for (auto* m : hidden) m->SetEnabled(true);
  if (!ok || with.size() != without.size()) return -1;
  // The body from just above its feet (not its blob shadow) to its head.
  const glm::vec3 feet = monster->transform()->position();
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (float up : {0.3f, 1.2f})
    for (glm::vec3 side : {glm::vec3(-0.5f, 0, 0), glm::vec3(0.5f, 0, 0), glm::vec3(0, 0, -0.5f), glm::vec3(0, 0, 0.5f)}) {
      glm::vec3 s = cam->WorldToScreenPoint(feet + side + glm::vec3(0, up, 0));
      lo = glm::min(lo, glm::vec2(s));
      hi = glm::max(hi, glm::vec2(s));
    }
  const int w = engine::Input::screenWidth(), h = engine::Input::screenHeight();
  int n = 0;
  for (int y = std::max(0, int(lo.y)); y < std::min(h, int(hi.y) + 1); ++y)
    for (int x = std::max(0, int(lo.x)); x < std::min(w, int(hi.x) + 1); ++x) {
      const size_t i = (size_t(h - 1 - y) * w + x) * 4;  // the picture's rows run from the top
      int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) + std::abs(with[i + 2] - without[i + 2]);
      n += d > 24;
    }
  return n;
}

}  // namespace

TEST_F(FlowWorld, TheMonsterToSwipeTowardShowsOnThePicture) {
  BootGame(0, 4242);
  // The world goes before its picture's window does.
  struct OffscreenWindow : engine::render::Window {
    ~OffscreenWindow() { Shutdown(); }
  } window;
  engine::render::WindowOptions wo;
  wo.headless = true;
  if (!window.Create(wo)) GTEST_SKIP() << "no offscreen GL";
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  // The attack step played by taps, up to the move step.
  AutoplayBot bot;
  bot.policy.takePowerUps = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        bot.Frame();
        window.Present();
        return Shown(HomeWidget("objTutMove"));
      },
      90.0))
      << "the move step never came";
  engine::Input::Reset();
  Hero* hero = TheHero();
  // The new turn's monsters drop in from above: until they stand on the ground there is
  // nothing to swipe toward.
  auto landed = [] {
    for (auto* m : engine::Engine::Instance().FindObjectsOfType<MonsterBase>())
      for (auto* r : m->gameObject()->GetComponentsInChildren<engine::render::MeshRenderer>())
        if (m->isLive && r->transform()->position().y > 2.f) return false;
    return true;
  };
  for (int i = 0; i < 180 && !landed(); ++i) {
    Frames(1);
    window.Present();
  }
  ASSERT_TRUE(landed());
  Frames(6);  // what covers them has had time to fade (6 per second)
  window.Present();
  // The monster of the new turn, the one the swipe goes to.
  MonsterBase* target = nullptr;
  for (auto* m : engine::Engine::Instance().FindObjectsOfType<MonsterBase>())
    if (m->isLive && (!target || glm::distance(m->transform()->position(), hero->transform()->position()) <
                                     glm::distance(target->transform()->position(), hero->transform()->position())))
      target = m;
  ASSERT_NE(target, nullptr) << "no monster to swipe toward";
  const float gap = glm::distance(hero->transform()->position(), target->transform()->position());
  window.Screenshot(std::string(TS_BINARY_DIR) + "/tutorial-move-step.png");
  const int pixels = VisibleBodyPixels(window, target);
  std::printf("move step: the monster %.1f away, %d of its body's pixels drawn\n", gap, pixels);
  EXPECT_GT(gap, 2.f) << "no swipe needed to reach it";
  EXPECT_GT(pixels, 150) << "the monster to swipe toward is hidden";
}

// A window's first frames (SDL's offscreen driver standing in for a screen): the first picture
// goes straight into the window, the frames after it warm the driver, and none of that shows
// in a picture; the game's clock starts when the first picture is shown.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "engine/io/Resources.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Material.h"
#include "engine/render/Register.h"
#include "engine/render/Sky.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace engine::render;

namespace {

class WindowFrames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Resources::SetRoots({std::string(TS_SOURCE_DIR) + "/tests/render/data"});
    RegisterComponents();
  }
  void SetUp() override {
    Engine::Instance().Reset();
    RenderSettings::Reset();
  }
  void TearDown() override {
    window_.Destroy();
    Engine::Instance().Reset();
    unsetenv("SDL_VIDEODRIVER");
  }
  // inWindow: a window's renderer (on the offscreen driver); else a headless one. Both 4x
  // multisampled, as a window at the top quality tier.
  bool Open(bool inWindow, GlApi api = GlApi::Core33, bool keepFrames = false) {
    window_.Destroy();
    WindowOptions o;
    o.api = api;
    o.keepFrames = keepFrames;
    o.headless = !inWindow;
    o.vsync = false;
    o.samples = 4;
    if (inWindow) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return window_.Create(o);
  }
  // An interface picture like the splash: a background (not over the world), a rounded
  // shape, outlined text.
  static void DrawPanel(bool background) {
    Draw2D::Begin(0);
    if (background) Draw2D::FillRect({0, 0, 540, 960}, {0.1f, 0.13f, 0.25f, 1.f});
    Draw2D::FillRect({120, 500, 300, 300}, {1.f, 0.54f, 0.12f, 1.f}, 80.f);
    TextStyle st;
    st.size = 90;
    st.color = {1, 1, 1, 1};
    st.align = HAlign::Center;
    st.outline = 5;
    st.outlineColor = {0.05f, 0.05f, 0.13f, 1};
    Draw2D::Text("TURNSTRIKE", {0, 400, 540, 100}, st);
    Draw2D::End();
  }
  void Frame(bool background) {
    Engine::Instance().Tick(1.f / 60.f);
    DrawPanel(background);
    window_.Present();
  }
  // The window's own framebuffer as the last frame left it (an offscreen window has a single
  // buffer: the swap leaves it in place).
  std::vector<uint8_t> WindowPixels() {
    std::vector<uint8_t> px(static_cast<size_t>(window_.width()) * window_.height() * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, window_.width(), window_.height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
  }
  // Pixels whose colour differs by more than `tolerance` in any channel.
  static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
      for (size_t c = 0; c < 3; ++c)
        if (std::abs(a[i + c] - b[i + c]) > tolerance) {
          ++n;
          break;
        }
    return n;
  }
  // The sample scene (models, sky, shadows, effects, world widgets) under the interface, top
  // row first: read by the renderer, or (fromWindow) from the window's framebuffer.
  std::vector<uint8_t> SceneFrame(bool fromWindow = false) {
    RenderSettings::skybox = Material::Load("Sky/Sky1");
    GameObject* root = Prefab::Instantiate("Debug/RenderSample");
    // Sparks and the bolt take their randomness from their address: another picture each run.
    for (const char* random : {"Sparks", "Bolt"}) root->transform()->Find(random)->gameObject()->SetActive(false);
    Frame(false);
    std::vector<uint8_t> px;
    if (!fromWindow) {
      EXPECT_TRUE(window_.renderer()->ReadPixels(px));
      return px;
    }
    px = WindowPixels();
    const size_t row = static_cast<size_t>(window_.width()) * 4;
    for (size_t y = 0, h = static_cast<size_t>(window_.height()); y < h / 2; ++y)
      std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(row * y), px.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                       px.begin() + static_cast<std::ptrdiff_t>(row * (h - 1 - y)));
    return px;
  }

  Window window_;
};

TEST_F(WindowFrames, TheFirstPictureGoesStraightToTheWindowAndLooksAsThroughTheFrameTarget) {
  for (GlApi api : {GlApi::Core33, GlApi::Es30}) {  // the desktop's context and the phone's
    SCOPED_TRACE(api == GlApi::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
    if (!Open(true, api)) GTEST_SKIP() << "no offscreen GL window on this machine";
    ASSERT_GT(window_.renderer()->coldSteps(), 0);
    Frame(true);
    EXPECT_TRUE(window_.renderer()->drewToWindow());
    const std::vector<uint8_t> first = WindowPixels();
    std::vector<uint8_t> unused;
    EXPECT_FALSE(window_.renderer()->ReadPixels(unused));  // no copy of it exists
    // Once warm, the same picture goes through the frame target and is copied to the window.
    for (int i = 0; i < 30 && window_.renderer()->coldSteps() > 0; ++i) Frame(true);
    ASSERT_EQ(window_.renderer()->coldSteps(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));  // every warming draw was a valid one
    Frame(true);
    EXPECT_FALSE(window_.renderer()->drewToWindow());
    // Rasterising into the window rather than the target moves a few text edge pixels by a
    // step or two of 255; nothing else may change.
    EXPECT_EQ(Differing(first, WindowPixels(), 12), 0);
    EXPECT_LT(Differing(first, WindowPixels(), 0), 200);
  }
}

// Warming draws with every pass's state: whenever the world starts (before, during or after
// the warming), its picture must be the one a headless renderer draws, whether the window's
// frame is resolved straight into the window (the picture is read from there: a shown frame
// is not kept) or into a target of its own that is copied to it (kept frames).
TEST_F(WindowFrames, WarmingLeavesNoTraceInTheWorldsPicture) {
  if (!Open(false)) GTEST_SKIP() << "no offscreen GL on this machine";
  const std::vector<uint8_t> reference = SceneFrame();
  for (bool keepFrames : {false, true}) {
    // The world's first frame after each number of interface frames: it meets each warming
    // step, and, last, interface frames drawn through the target once warm.
    for (int interfaceFrames = 0, steps = 1; interfaceFrames <= steps + 2; ++interfaceFrames) {
      SCOPED_TRACE(std::string(keepFrames ? "kept frames, " : "resolved into the window, ") + std::to_string(interfaceFrames));
      Engine::Instance().Reset();
      RenderSettings::Reset();
      if (!Open(true, GlApi::Core33, keepFrames)) GTEST_SKIP() << "no offscreen GL window on this machine";
      steps = window_.renderer()->coldSteps();
      for (int i = 0; i < interfaceFrames; ++i) Frame(true);
      EXPECT_EQ(Differing(reference, SceneFrame(!keepFrames), 0), 0);
      std::vector<uint8_t> px;
      EXPECT_EQ(window_.renderer()->ReadPixels(px), keepFrames);
    }
  }
}

TEST_F(WindowFrames, TheClockStartsWhenTheFirstPictureIsShown) {
  if (!Open(true)) GTEST_SKIP() << "no offscreen GL window on this machine";
  window_.PaceFrame(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // a first picture slow to make
  window_.Present();
  EXPECT_LT(window_.PaceFrame(0), 0.05f);
  std::this_thread::sleep_for(std::chrono::milliseconds(80));  // a later slow frame counts
  window_.Present();
  EXPECT_GE(window_.PaceFrame(0), 0.08f);
}

}  // namespace

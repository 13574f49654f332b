// The GL renderer, headless (offscreen driver, Mesa): what a scene asks for shows up where
// it should, in the right colours and order, and the picture file is the right way up.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include "engine/scene/Input.h"

#include "engine/io/Resources.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Effects.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OcclusionFade.h"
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
  // An orthographic camera straight above the origin, looking down (world x right, z up).
  static Camera* TopDownCamera(float orthographicSize) {
    GameObject* cam = GameObject::Create("Cam");
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = orthographicSize;
    c->nearClipPlane = -50.f;
    cam->transform()->SetPosition({0, 10, 0});
    cam->transform()->SetEulerAngles({90, 0, 0});
    return c;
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

TEST_F(RenderTest, LayersDrawInSortingOrderClipsHoldAndThePictureIsUpright) {
  Engine::Instance().Tick(1.f / 60.f);  // no camera: a cleared frame
  // Order 5 is drawn first in code but must end on top of order 1.
  Draw2D::Begin(5);
  Draw2D::FillRect({0, 860, 100, 100}, {1, 0, 0, 1});  // top-left corner of the screen
  Draw2D::End();
  Draw2D::Begin(1);
  Draw2D::FillRect({50, 860, 100, 100}, {0, 0, 1, 1});
  Draw2D::PushClip({400, 0, 40, 40});
  Draw2D::FillRect({380, 0, 160, 160}, {0, 1, 0, 1});
  Draw2D::PopClip();
  Draw2D::End();
  window_->Present();
  ASSERT_TRUE(window_->renderer()->ReadPixels(pixels_));
  Rgb overlap = At(75, 900);
  EXPECT_GT(overlap.r, 200);
  EXPECT_LT(overlap.b, 50);
  EXPECT_GT(At(125, 900).b, 200);
  EXPECT_GT(At(420, 20).g, 200);  // inside the clip
  EXPECT_LT(At(390, 20).g, 50);   // outside it
  EXPECT_LT(At(420, 60).g, 50);
  EXPECT_TRUE(Draw2D::batches().empty());  // drawn layers are gone

  // The file's first rows are the top of the screen.
  std::string path = std::string(TS_BINARY_DIR) + "/render-layers.png";
  ASSERT_TRUE(window_->Screenshot(path));
  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  const unsigned char* topLeft = img + (10 * w + 20) * 4;
  EXPECT_GT(topLeft[0], 200);
  EXPECT_LT(topLeft[2], 50);
  const unsigned char* bottomRight = img + ((h - 20) * w + 420) * 4;
  EXPECT_GT(bottomRight[1], 200);
  stbi_image_free(img);
}

TEST_F(RenderTest, ColourChangesAndHitFlashShowOnTheNextFrame) {
  GameObject* cam = GameObject::Create("Cam");
  cam->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 3, -5});
  cam->transform()->LookAt({0, 0, 0});
  GameObject* unit = GameObject::Create("Unit");
  auto* mr = unit->AddComponent<MeshRenderer>();
  mr->mesh = PrimitiveType::Sphere;
  mr->SetColor({0.1f, 0.2f, 0.9f, 1.f});
  auto* flash = unit->AddComponent<HitFlash>();
  Frame();
  Rgb blue = AtWorld({0, 0, 0});
  EXPECT_GT(blue.b, blue.r + 80);
  mr->SetColor({0.9f, 0.6f, 0.1f, 1.f});  // a zone ramping to its strike colour
  Frame();
  Rgb orange = AtWorld({0, 0, 0});
  EXPECT_GT(orange.r, orange.b + 80);
  flash->Play(0.5f, 1.f);
  Frame();
  Rgb white = AtWorld({0, 0, 0});
  EXPECT_GT(white.b, 200);
  EXPECT_GT(white.r, 200);
  // Hidden renderers and disabled objects draw nothing: the background shows.
  mr->visible = false;
  Frame();
  Rgb bg = AtWorld({0, 0, 0});
  Color c = Camera::main()->backgroundColor;
  EXPECT_NEAR(bg.r, c.r * 255, 3);
  EXPECT_NEAR(bg.b, c.b * 255, 3);
}

struct AppEvents : Component {
  std::vector<std::string> seen;
  void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
};

TEST_F(RenderTest, WindowEventsBecomePointerKeysFocusAndPause) {
  Input::Reset();
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
    }
    push(e);
  };
  auto key = [&](Uint32 type, SDL_Keycode k, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = static_cast<Uint8>(repeat);
    push(e);
  };
  auto win = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  };
  mouse(SDL_MOUSEMOTION, 10, 10);  // moving without a press is no drag
  mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  mouse(SDL_MOUSEMOTION, 140, 200);
  mouse(SDL_MOUSEBUTTONUP, 150, 210);
  key(SDL_KEYDOWN, SDLK_a);
  key(SDL_KEYDOWN, SDLK_a, 1);  // auto-repeat is not a new swipe
  key(SDL_KEYUP, SDLK_a);
  key(SDL_KEYDOWN, SDLK_SPACE);
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_p);
  key(SDL_KEYDOWN, SDLK_UP);
  key(SDL_KEYDOWN, SDLK_F1);  // not a game key

  auto* events = GameObject::Create("App")->AddComponent<AppEvents>();
  Engine::Instance().Tick(0.f);  // started: it may now hear the application's events
  win(SDL_WINDOWEVENT_FOCUS_LOST);
  win(SDL_WINDOWEVENT_MINIMIZED);
  win(SDL_WINDOWEVENT_MINIMIZED);  // told twice, paused once
  win(SDL_WINDOWEVENT_RESTORED);
  win(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(window_->PollEvents());
  Input::BeginFrame();

  const auto& p = Input::pointerEvents();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].phase, PointerPhase::Down);
  EXPECT_EQ(p[0].position, glm::vec2(100, 960 - 200));  // origin bottom-left
  EXPECT_EQ(p[1].phase, PointerPhase::Drag);
  EXPECT_EQ(p[1].position, glm::vec2(140, 760));
  EXPECT_EQ(p[2].phase, PointerPhase::Up);
  std::vector<std::pair<Key, bool>> keys;
  for (auto& k : Input::keyEvents()) keys.emplace_back(k.key, k.down);
  std::vector<std::pair<Key, bool>> want = {{Key::Left, true}, {Key::Left, false}, {Key::Tap, true},
                                            {Key::Back, true}, {Key::Pause, true}, {Key::Up, true}};
  EXPECT_EQ(keys, want);
  EXPECT_EQ(events->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window_->PollEvents());
  Input::Reset();
}

TEST_F(RenderTest, FingersBecomePointersAndTheFirstOneIsTheMouse) {
  Input::Reset();
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;  // fractions of the window, from the top left
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 100, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 200, 0.1f, 0.9f);
  finger(SDL_FINGERMOTION, 200, 0.2f, 0.9f);
  finger(SDL_FINGERUP, 100, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 300, 0.75f, 0.75f);  // none steering: this one takes pointer 0
  finger(SDL_FINGERMOTION, 999, 0.3f, 0.3f);  // a finger never seen going down
  ASSERT_TRUE(window_->PollEvents());
  Input::BeginFrame();
  struct Want {
    PointerPhase phase;
    glm::vec2 at;
    int id;
  } want[] = {{PointerPhase::Down, {270, 720}, 0}, {PointerPhase::Down, {54, 96}, 1}, {PointerPhase::Drag, {108, 96}, 1},
              {PointerPhase::Up, {270, 480}, 0},   {PointerPhase::Down, {405, 240}, 0}};
  const auto& p = Input::pointerEvents();
  ASSERT_EQ(p.size(), std::size(want));
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_EQ(p[i].phase, want[i].phase) << i;
    EXPECT_NEAR(p[i].position.x, want[i].at.x, 1e-3f) << i;
    EXPECT_NEAR(p[i].position.y, want[i].at.y, 1e-3f) << i;
    EXPECT_EQ(p[i].pointerId, want[i].id) << i;
  }
  // The pointer the game reads is the first finger's, whatever the others do.
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(405, 240));
  Input::Reset();
}

TEST_F(RenderTest, TexturesAndTextSurviveANewContext) {
  std::vector<uint8_t> red(4 * 4 * 4);
  for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
  auto tex = Texture::FromPixels(4, 4, red);
  auto draw = [&] {
    Engine::Instance().Tick(1.f / 60.f);
    Draw2D::Image(*tex, {100, 100, 80, 80});
    Draw2D::Text("HP", {300, 100, 200, 100}, {.face = FontFace::Display, .size = 90, .color = {0, 1, 0, 1}});
    window_->Present();
    ASSERT_TRUE(window_->renderer()->ReadPixels(pixels_));
    int green = 0;
    for (int y = 100; y < 200; ++y)
      for (int x = 300; x < 500; ++x) green += At(x, y).g > 200;
    EXPECT_GT(green, 1000);
    EXPECT_GT(At(140, 140).r, 240);
    EXPECT_LT(At(140, 140).g, 10);
  };
  draw();
  // The window goes and comes back (a new GL context): images and glyphs upload again.
  WindowOptions o;
  o.headless = true;
  window_->Destroy();
  ASSERT_TRUE(window_->Create(o));
  draw();
}

TEST_F(RenderTest, GlyphsPlacedLaterShowAndEarlierTextKeepsItsPixelsAsTheAtlasGrows) {
  // The atlas's GL texture holds only a power of two of rows above its stored ones and grows
  // with them; text must look the same before and after it grew, and new glyphs must show.
  Font::UnloadAll();
  Font::SetCacheDir("");
  const Texture& atlas = Font::Atlas();
  const Rect box{40, 600, 460, 160};
  auto draw = [&](const std::string& text) {
    Engine::Instance().Tick(1.f / 60.f);
    Draw2D::Text(text, box, {.face = FontFace::Bold, .size = 70, .color = {1, 1, 1, 1}});
    window_->Present();
    ASSERT_TRUE(window_->renderer()->ReadPixels(pixels_));
  };
  auto region = [&] {
    std::vector<int> v;
    for (int y = 600; y < 760; ++y)
      for (int x = 40; x < 500; ++x) v.push_back(At(x, y).r);
    return v;
  };
  draw("Stage 12");
  const auto before = region();
  const int rowsBefore = atlas.glRows;
  ASSERT_GT(rowsBefore, atlas.storedRows()) << "a zero row after the stored ones";
  EXPECT_LT(rowsBefore, atlas.height()) << "the driver holds the rows in use, not the whole atlas";
  // Place glyphs until the stored rows outgrow the GL texture.
  for (uint32_t c = 0xC0; c < 0x2000 && atlas.storedRows() < rowsBefore; ++c)
    Font::Get(FontFace::Display).GetGlyph(c);
  ASSERT_GE(atlas.storedRows(), rowsBefore);
  draw("Stage 12");
  EXPECT_GT(atlas.glRows, atlas.storedRows());
  EXPECT_TRUE(region() == before) << "the same text, the same pixels";
  // A glyph from the newest rows draws (uploaded, and sampled where it lies).
  std::string late;
  for (uint32_t c = 0x2000; c-- > 0xC0;) {
    const Glyph& g = Font::Get(FontFace::Bold).GetGlyph(c);
    if (g.visible && std::lround(g.v1 * atlas.height()) > rowsBefore && c < 0x800) {
      late = c < 0x80 ? std::string(1, char(c)) : std::string{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
      break;
    }
  }
  ASSERT_FALSE(late.empty()) << "no glyph beyond the first rows";
  draw(late + late + late);
  int lit = 0;
  for (int v : region()) lit += v > 200;
  EXPECT_GT(lit, 200) << "pixels of the late glyphs";
}

long ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4 / 1024;
}

TEST_F(RenderTest, LongHeadlessRunsKeepTheirMemory) {
  // Offscreen nothing swaps; frames must still be drawn, not queued with all their buffers.
  RenderSettings::skybox = Material::Load("Sky/Sky1");
  Prefab::Instantiate("Debug/RenderSample");
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Engine::Instance().Tick(1.f / 60.f);
      Draw2D::Text("Stage 12", {0, 800, 540, 100}, {.face = FontFace::Display, .size = 60});
      window_->Present();
    }
  };
  frames(100);
  long before = ResidentMegabytes();
  frames(400);
  EXPECT_LT(ResidentMegabytes() - before, 40) << "megabytes gained over 400 frames";
}

TEST_F(RenderTest, MultisampledFramesResolveForPicturesAndSmoothEdges) {
  window_->renderer()->SetSamples(4);
  GameObject* cam = GameObject::Create("Cam");
  cam->AddComponent<Camera>()->backgroundColor = colors::black;
  cam->transform()->SetPosition({0, 0, -5});
  GameObject* box = GameObject::Create("Box");
  auto* mr = box->AddComponent<MeshRenderer>();
  mr->SetColor(colors::white);
  mr->material().unlit = true;
  box->transform()->SetEulerAngles({0, 0, 30});  // slanted edges
  box->transform()->localScale = glm::vec3(3.f);
  // A world widget in front of the box and a 2D rect in a corner: both draw after the
  // resolve, on the single-sample frame, and must be in the picture.
  GameObject* tag = GameObject::Create("Tag");
  tag->transform()->SetPosition({0, 0.6f, -2});
  auto* q = tag->AddComponent<WorldQuad>();
  q->size = {0.5f, 0.2f};
  q->color = {0, 0, 1, 1};
  Engine::Instance().Tick(1.f / 60.f);
  Draw2D::Begin(0);
  Draw2D::FillRect({0, 0, 60, 60}, {0, 1, 0, 1});
  Draw2D::End();
  window_->Present();
  ASSERT_TRUE(window_->renderer()->ReadPixels(pixels_));
  window_->renderer()->SetSamples(0);
  Rgb widget = AtWorld(tag->transform()->position());
  EXPECT_GT(widget.b, 200);
  EXPECT_LT(widget.r, 40);
  Rgb corner = At(20, 20);
  EXPECT_GT(corner.g, 200);
  EXPECT_LT(corner.r, 40);
  EXPECT_EQ(At(270, 480).r, 255);  // the box below the widget
  // Along a slanted edge some pixels are partly covered: neither background nor white.
  int partial = 0;
  for (int y = 300; y < 660; ++y)
    for (int x = 0; x < 540; ++x) {
      int r = At(x, y).r;
      partial += r > 20 && r < 235;
    }
  EXPECT_GT(partial, 200);
}

TEST_F(RenderTest, WorldWidgetsStackByBandThenDistanceThenOrder) {
  GameObject* cam = GameObject::Create("Cam");
  cam->AddComponent<Camera>()->backgroundColor = colors::black;
  cam->transform()->SetPosition({0, 0, -10});
  auto quad = [](const char* name, Transform* parent, glm::vec3 pos, glm::vec2 size, Color c, int order) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = pos;
    auto* q = go->AddComponent<WorldQuad>();
    q->size = size;
    q->color = c;
    q->order = order;
    return q;
  };
  // Two bars, the far one left of the near one and overlapping it; each a parent with a
  // background and a fill that sits a hair farther than its background.
  for (float z : {6.f, 0.f}) {
    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetPosition({z > 1.f ? -1.f : 0.f, 0, z});
    quad("Bg", bar->transform(), {0, 0, 0}, {2.f, 1.f}, {0.2f, 0.2f, 0.2f, 1}, 0);
    quad("Fill", bar->transform(), {0, 0, 0.01f}, {1.8f, 0.8f}, z > 1.f ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}, 1);
  }
  // A number far behind both, in the band above: over everything.
  quad("Number", nullptr, {-0.5f, 0.7f, 9.f}, {0.4f, 0.4f}, {0, 1, 0, 1}, 10);
  Frame();
  EXPECT_GT(AtWorld({0.2f, 0, 0}).b, 200);       // the near fill over its own background
  Rgb overlap = AtWorld({-0.5f, -0.2f, 0});      // both bars there: the near one wins
  EXPECT_GT(overlap.b, 200);
  EXPECT_LT(overlap.r, 50);
  EXPECT_GT(AtWorld({-1.7f, 0, 0}).r, 200);      // the far fill shows where it is alone
  EXPECT_GT(AtWorld({-0.5f, 0.7f, 0}).g, 200);   // the number covers the near bar
}

}  // namespace

// Solids show their outside only, mirrored ones too: a box scaled by -1 on one axis looks
// like the plain box (a wrongly culled one would show its far faces, shaded otherwise).
TEST_F(RenderTest, BackFacesAreCulledAndMirroredSolidsStillShowTheirOutside) {
  GameObject* cam = GameObject::Create("Cam");
  auto* c = cam->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = 3.f;
  cam->transform()->SetPosition({0, 4, -6});
  cam->transform()->LookAt({0, 0, 0});
  GameObject* box = GameObject::Create("Box");
  auto* mr = box->AddComponent<MeshRenderer>();
  mr->mesh = PrimitiveType::Box;
  mr->SetColor({0.8f, 0.8f, 0.8f, 1.f});
  box->transform()->SetEulerAngles({0, 30, 0});
  Frame();
  Rgb top = AtWorld({0, 0.5f, 0}), front = AtWorld({0.15f, 0.f, -0.3f});
  for (glm::vec3 mirror : {glm::vec3(-1, 1, 1), glm::vec3(1, 1, -1), glm::vec3(1, -1, 1)}) {
    box->transform()->localScale = mirror;
    Frame();
    Rgb t = AtWorld({0, 0.5f, 0}), f = AtWorld({0.15f, 0.f, -0.3f});
    EXPECT_NEAR(t.r, top.r, 6) << mirror.x << mirror.y << mirror.z;
    EXPECT_NEAR(f.r, front.r, 6) << mirror.x << mirror.y << mirror.z;
  }
}

// Round shapes draw with fewer triangles the smaller they are on screen, in either projection:
// a sphere filling much of the view keeps every face of the modelled one, the same sphere far
// off or tiny gets fewer, and one reaching the eye's plane keeps them all.
TEST_F(RenderTest, RoundShapesLoseTrianglesOnlyWhenSmallOnScreen) {
  const int full = static_cast<int>(BuildPrimitive(PrimitiveType::Sphere).indices.size() / 3);
  GameObject* cam = GameObject::Create("Cam");
  auto* c = cam->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 0, -10});
  GameObject* ball = GameObject::Create("Ball");
  auto* mr = ball->AddComponent<MeshRenderer>();
  mr->mesh = PrimitiveType::Sphere;
  mr->SetColor({0.8f, 0.3f, 0.3f, 1.f});
  auto trianglesAt = [&](glm::vec3 p, float scale) {
    ball->transform()->SetPosition(p);
    ball->transform()->localScale = glm::vec3(scale);
    Frame();
    EXPECT_EQ(window_->renderer()->stats().meshes, 1);
    return window_->renderer()->stats().triangles;
  };
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    c->orthographic = ortho;
    c->orthographicSize = 5.f;
    c->nearClipPlane = ortho ? -50.f : 0.3f;
    EXPECT_EQ(trianglesAt({0, 0, 0}, 4.f), full);
    const int small = trianglesAt({0, 0, 0}, 0.1f);
    EXPECT_LT(small, full / 2);
    // Growing on screen never loses faces.
    int last = small;
    for (float scale : {0.2f, 0.4f, 0.8f, 1.6f}) {
      const int n = trianglesAt({0, 0, 0}, scale);
      EXPECT_GE(n, last) << scale;
      last = n;
    }
    if (!ortho) {
      EXPECT_LT(trianglesAt({0, 0, 60}, 1.f), full) << "far off";
      EXPECT_EQ(trianglesAt({0, 0, -9.8f}, 1.f), full) << "around the eye's plane";
    }
  }
}

// Meshes hang under parents that turn, scale and move them, some deep, hundreds of them: each
// shows where its transform says, in the parents' order.
TEST_F(RenderTest, MeshesUnderTurnedAndScaledParentsShowWhereTheirTransformsSay) {
  TopDownCamera(5.f);
  std::vector<Transform*> leaves;
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 30; ++j) {
      // pivot (moved, turned) -> arm (scaled, moved along the turned axis) -> box
      GameObject* pivot = GameObject::Create("Pivot");
      pivot->transform()->SetPosition({-2.6f + 0.18f * i, 0, -4.5f + 0.3f * j});
      pivot->transform()->SetEulerAngles({0, 90.f, 0});
      GameObject* arm = GameObject::Create("Arm");
      arm->transform()->SetParent(pivot->transform(), false);
      arm->transform()->localScale = {0.5f, 0.5f, 0.5f};
      arm->transform()->localPosition = {0.1f, 0, 0};  // along the pivot's x: world -z
      GameObject* box = GameObject::Create("Box");
      box->transform()->SetParent(arm->transform(), false);
      box->transform()->localScale = {0.2f, 0.2f, 0.2f};
      auto* mr = box->AddComponent<MeshRenderer>();
      mr->mesh = PrimitiveType::Box;
      mr->SetColor({1.f, 0.f, 0.f, 1.f});
      mr->material().unlit = true;
      leaves.push_back(box->transform());
    }
  // And one deep chain of turns and scales.
  Transform* at = nullptr;
  for (int k = 0; k < 8; ++k) {
    GameObject* link = GameObject::Create("Link");
    if (at) link->transform()->SetParent(at, false);
    link->transform()->localPosition = {0.15f, 0, 0};
    link->transform()->SetLocalEulerAngles({0, 20.f, 0});
    link->transform()->localScale = {1.1f, 1.1f, 1.1f};
    at = link->transform();
  }
  at->parent()->parent()->parent()->parent()->parent()->parent()->parent()->localPosition = {0.5f, 0, 2.5f};
  auto* tip = at->gameObject()->AddComponent<MeshRenderer>();
  tip->mesh = PrimitiveType::Box;
  tip->size = {0.3f, 0.3f, 0.3f};
  tip->SetColor({0.f, 0.f, 1.f, 1.f});
  tip->material().unlit = true;
  Frame();
  EXPECT_EQ(window_->renderer()->stats().meshes, static_cast<int>(leaves.size()) + 1);
  for (size_t k = 0; k < leaves.size(); k += 37) {
    const glm::vec3 p = leaves[k]->position();
    EXPECT_NEAR(p.z, -4.5f + 0.3f * static_cast<float>(k % 30) - 0.1f, 1e-4f);  // the arm's offset, turned
    Rgb px = AtWorld(p);
    EXPECT_GT(px.r, 200) << k;
    EXPECT_LT(px.b, 60) << k;
  }
  Rgb blue = AtWorld(at->position());
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.r, 60);
}

// The soft shapes of effects keep their profiles, seen from above on a plain grey ground: a
// blob shadow darkest at its centre and gone by its rim, a ribbon with a white core and a
// coloured glow at its sides, a flash brighter towards its rim than at its centre; nothing
// past their edges.
TEST_F(RenderTest, SoftEffectShapesKeepTheirProfiles) {
  TopDownCamera(4.f);
  auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
  ground->mesh = PrimitiveType::Plane;
  ground->size = {20, 1, 20};
  ground->SetColor({0.5f, 0.5f, 0.5f, 1.f});
  ground->material().unlit = true;
  GameObject* unit = GameObject::Create("Unit");
  unit->transform()->SetPosition({-1.2f, 0, 2});  // the view is 4.5 wide
  unit->AddComponent<BlobShadow>()->radius = 1.f;
  GameObject* bolt = GameObject::Create("Bolt");
  auto* line = bolt->AddComponent<LineRenderer>();
  line->worldSpace = true;
  line->points = {{-3, 0.1f, -1}, {3, 0.1f, -1}};
  line->width = 0.4f;
  line->color = line->colorEnd = {0.f, 0.f, 1.f, 1.f};
  GameObject* pop = GameObject::Create("Pop");
  pop->transform()->SetPosition({1.f, 0.5f, 2});
  auto* flash = pop->AddComponent<Flash>();
  flash->duration = 1000.f;  // stays at its start for the frame
  flash->size = {2.f, 2.f};
  flash->additive = false;
  flash->color = {1.f, 1.f, 1.f, 1.f};
  Frame();
  const Rgb grey = AtWorld({0, 0, 3.5f});
  EXPECT_NEAR(grey.r, 128, 2);
  auto grey0 = [&](Rgb p) { return std::abs(p.r - grey.r) + std::abs(p.g - grey.g) + std::abs(p.b - grey.b); };

  // Shadow: about its opacity darker at the centre, a little less halfway, nearly nothing at
  // nine tenths, nothing outside.
  const Rgb s0 = AtWorld({-1.2f, 0, 2}), s5 = AtWorld({-0.7f, 0, 2}), s9 = AtWorld({-0.3f, 0, 2});
  EXPECT_NEAR(s0.r, grey.r * 0.65f, 5);
  EXPECT_LT(s0.r, s5.r);
  EXPECT_LT(s5.r, grey.r - 25);
  EXPECT_GT(s9.r, grey.r - 8);
  EXPECT_LE(grey0(AtWorld({-1.2f, 0, 3.2f})), 3);

  // Ribbon, across: white at its middle, blue and half seen part way out, grey past its width.
  const Rgb r0 = AtWorld({0, 0.1f, -1}), r6 = AtWorld({0, 0.1f, -1 + 0.12f});
  EXPECT_GT(r0.r, 245);
  EXPECT_GT(r0.b, 245);
  EXPECT_LT(r6.r, grey.r - 30);
  EXPECT_GT(r6.b, grey.b + 30);
  EXPECT_LE(grey0(AtWorld({0, 0.1f, -1 + 0.3f})), 3);

  // Flash: a third of its colour at the centre, over half at eight tenths out, none outside.
  const Rgb f0 = AtWorld({1.f, 0.5f, 2}), f8 = AtWorld({1.8f, 0.5f, 2});
  EXPECT_NEAR(f0.r, grey.r + (255 - grey.r) * 0.35f, 6);
  EXPECT_GT(f8.r, grey.r + (255 - grey.r) * 0.5f);
  EXPECT_LE(grey0(AtWorld({1.f, 0.5f, 3.2f})), 3);
}

// The sky fills what no mesh drew, and is left out only when one opaque box or plane (the
// ground) fills the whole view: then the corners of the picture show the ground, otherwise
// they show the sky.
TEST_F(RenderTest, SkyIsLeftOutOnlyWhenTheGroundFillsTheView) {
  RenderSettings::skybox = Material::Load("Sky/Sky1");
  ASSERT_NE(RenderSettings::skybox, nullptr);
  struct Case {
    const char* name;
    PrimitiveType mesh;
    glm::vec3 size, position;
    float fade, farClip;
    bool filled;
    // Placed in the camera's frame instead (position along right, up, forward), turned by
    // this many degrees about the camera's up.
    bool fromCamera = false;
    float turn = 0.f;
  };
  const Case cases[] = {
      {"ground box fills the view", PrimitiveType::Box, {40, 0.2f, 40}, {0, -0.1f, 0}, 1.f, 200.f, true},
      {"flat plane fills the view", PrimitiveType::Plane, {40, 0, 40}, {0, 0, 0}, 1.f, 200.f, true},
      {"ground ends inside the view", PrimitiveType::Box, {6, 0.2f, 6}, {0, -0.1f, 0}, 1.f, 200.f, false},
      {"ground off to one side", PrimitiveType::Box, {40, 0.2f, 40}, {21, -0.1f, 0}, 1.f, 200.f, false},
      {"far plane cuts the ground", PrimitiveType::Box, {40, 0.2f, 40}, {0, -0.1f, 0}, 1.f, 5.f, false},
      {"fading ground", PrimitiveType::Box, {40, 0.2f, 40}, {0, -0.1f, 0}, 0.5f, 200.f, false},
      // The view starts 100 behind the camera (its near plane), inside the box: only back
      // faces there, and those are not drawn.
      {"view starts inside a box", PrimitiveType::Box, {400, 400, 400}, {0, 4, -6}, 1.f, 200.f, false},
      // A box turned into a diamond whose front edge pokes through the near plane in the
      // middle of the view, while the corner rays still meet its front faces.
      {"near plane cuts the box mid-view", PrimitiveType::Box, {14.14f, 20, 14.14f}, {0, 0, -90.5f}, 1.f, 200.f, false,
       true, 45.f},
  };
  for (const Case& k : cases) {
    Engine::Instance().Reset();
    GameObject* cam = GameObject::Create("Cam");
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 3.f;
    c->farClipPlane = k.farClip;
    c->backgroundColor = {0, 0, 0, 1};
    cam->transform()->SetPosition({0, 4, -6});
    cam->transform()->LookAt({0, 0, 0});
    GameObject* ground = GameObject::Create("Ground");
    auto* mr = ground->AddComponent<MeshRenderer>();
    mr->mesh = k.mesh;
    mr->size = k.size;
    mr->SetColor({0.9f, 0.1f, 0.1f, 1.f});
    mr->fade = k.fade;
    if (k.fromCamera) {
      Transform* t = cam->transform();
      ground->transform()->SetPosition(t->position() + t->right() * k.position.x + t->up() * k.position.y +
                                       t->forward() * k.position.z);
      ground->transform()->SetRotation(t->rotation() * glm::angleAxis(glm::radians(k.turn), glm::vec3(0, 1, 0)));
    } else {
      ground->transform()->SetPosition(k.position);
    }
    Frame();
    EXPECT_EQ(window_->renderer()->stats().sky, !k.filled) << k.name;
    const int w = window_->width(), h = window_->height();
    // The top left corner (the far end of the view) is the one every unfilled case leaves
    // open, but for the box the near plane cuts, which is open in the middle.
    const Rgb corner = k.fromCamera ? At(w / 2, h / 2) : At(1, h - 2);
    if (k.filled) {
      for (Rgb p : {corner, At(w - 2, h - 2), At(1, 1), At(w - 2, 1)}) EXPECT_GT(p.r, 2 * p.b) << k.name;
    } else {
      // Sky blue, or the fading ground over it: never the black background.
      EXPECT_GT(corner.b, 60) << k.name;
      if (k.fade == 1.f) EXPECT_GT(corner.b, corner.r + 40) << k.name;
    }
  }
}

// An arena piece between the camera and a point the game wants seen fades while it covers
// the point, and comes back once the point is no longer asked for.
TEST_F(RenderTest, CoverBetweenCameraAndFocusFadesAndReturns) {
  GameObject* cam = GameObject::Create("Cam");
  auto* c = cam->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = 3.f;
  cam->transform()->SetPosition({0, 2, -8});
  cam->transform()->LookAt({0, 0.5f, 0});
  auto* fade = cam->AddComponent<OcclusionFade>();
  GameObject* target = GameObject::Create("Target");
  auto* tr = target->AddComponent<MeshRenderer>();
  tr->mesh = PrimitiveType::Sphere;
  tr->SetColor({0.9f, 0.1f, 0.1f, 1.f});
  target->transform()->SetPosition({0, 0.5f, 0});
  GameObject* wall = GameObject::Create("Wall");
  wall->tag = "Map";
  auto* wr = wall->AddComponent<MeshRenderer>();
  wr->mesh = PrimitiveType::Box;
  wr->size = {2.f, 3.f, 0.5f};
  wr->SetColor({0.1f, 0.2f, 0.9f, 1.f});
  wall->transform()->SetPosition({0, 0.5f, -3});
  GameObject* aside = GameObject::Create("Aside");
  aside->tag = "Map";
  auto* ar = aside->AddComponent<MeshRenderer>();
  ar->mesh = PrimitiveType::Box;
  aside->transform()->SetPosition({2.5f, 0.5f, -3});
  Frame();
  Rgb hidden = AtWorld({0, 0.5f, 0});
  EXPECT_GT(hidden.b, hidden.r + 60) << "the wall hides the target";
  fade->SetFocus({{glm::vec3(0, 0.5f, 0), target}});
  for (int i = 0; i < 30; ++i) Frame();
  Rgb seen = AtWorld({0, 0.5f, 0});
  EXPECT_GT(seen.r, seen.b) << "the target shows through the faded wall";
  EXPECT_FLOAT_EQ(wr->fade, fade->alpha);
  EXPECT_FLOAT_EQ(ar->fade, 1.f) << "a box that covers nothing stays";
  EXPECT_FLOAT_EQ(tr->fade, 1.f) << "untagged objects are not arena cover";
  fade->SetFocus({});
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(wr->fade, 1.f);
  Rgb back = AtWorld({0, 0.5f, 0});
  EXPECT_GT(back.b, back.r + 60);
}

// make-icon: the game's icon at the desktop's sizes, drawn by the game's renderer from the
// hero's prefab (katana raised, against the first sky), on a rounded tile.
//   make-icon --out DIR     writes DIR/<N>x<N>/apps/com.vantor.Turnstrike.png
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tools/battle-shots/Staging.h"

namespace fs = std::filesystem;

namespace {
constexpr int kRender = 1024;
constexpr const char* kPose = "Attack1";  // the blade raised
constexpr float kPoseTime = 0.3f;
constexpr float kFrame = 1.1f;  // half the view height, world units  // drawn large, then filtered down: clean edges at 16 px
const int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Alpha of a rounded square (corner radius r, in pixels of a size x size tile) at a pixel,
// with one pixel of smooth edge.
float TileAlpha(int x, int y, int size, float r) {
  float cx = std::clamp(x + 0.5f, r, size - r), cy = std::clamp(y + 0.5f, r, size - r);
  float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
  return std::clamp(r - d + 0.5f, 0.f, 1.f);
}
}  // namespace

int main(int argc, char** argv) {
  if ((argc != 3 && argc != 5) || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: make-icon --out DIR [POSE SECONDS]\n");
    return 2;
  }
  const std::string pose = argc == 5 ? argv[3] : kPose;
  const float poseTime = argc == 5 ? std::strtof(argv[4], nullptr) : kPoseTime;
  const fs::path out = argv[2];
  engine::log::Init(engine::log::Level::Warn);
  staging::Init();
  engine::render::Window window;
  engine::render::WindowOptions o;
  o.headless = true;
  o.width = o.height = kRender;
  o.samples = 4;
  if (!window.Create(o)) {
    std::fprintf(stderr, "no offscreen GL: cannot draw the icon\n");
    return 1;
  }
  namespace render = engine::render;
  render::RenderSettings::Reset();
  render::RenderSettings::skybox = render::Material::Load("Sky/Sky1");
  engine::GameObject* hero = staging::PlaceHero(1, 3);  // the katana, purple skin
  hero->transform()->SetEulerAngles({0, -25.f, 0});
  staging::Pose(hero, pose, poseTime);
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  auto* c = cam->AddComponent<render::Camera>();
  c->orthographic = true;
  c->orthographicSize = kFrame;
  cam->transform()->SetPosition({1.1f, 1.9f, 4.f});
  cam->transform()->LookAt({0.2f, 1.25f, 0.f});
  for (int i = 0; i < 3; ++i) {
    engine::Engine::Instance().Tick(1.f / 60.f);
    window.Present();
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  const fs::path shot = out / "render.png";
  if (!window.Screenshot(shot.string())) return 1;
  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
  fs::remove(shot, ec);
  if (!img || w != kRender || h != kRender) {
    std::fprintf(stderr, "cannot read the rendered picture back\n");
    return 1;
  }
  std::vector<uint8_t> big(img, img + static_cast<size_t>(w) * h * 4);
  stbi_image_free(img);
  // The tile: rounded corners, a dark rim so it reads on light and dark panels alike.
  const float radius = kRender * 0.18f, rim = kRender * 0.025f;
  for (int y = 0; y < kRender; ++y)
    for (int x = 0; x < kRender; ++x) {
      uint8_t* p = &big[(static_cast<size_t>(y) * kRender + x) * 4];
      float outer = TileAlpha(x, y, kRender, radius);
      float inner = TileAlpha(x - static_cast<int>(rim), y - static_cast<int>(rim), kRender - 2 * static_cast<int>(rim),
                              radius - rim);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(p[k] * inner + 28 * (1 - inner));
      p[3] = static_cast<uint8_t>(255 * outer);
    }
  int failed = 0;
  for (int size : kSizes) {
    std::vector<uint8_t> small(static_cast<size_t>(size) * size * 4);
    stbir_resize_uint8_srgb(big.data(), kRender, kRender, 0, small.data(), size, size, 0, 4, 3, 0);
    fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    fs::create_directories(dir, ec);
    if (!render::WritePng((dir / "com.vantor.Turnstrike.png").string(), size, size, small)) ++failed;
  }
  engine::Engine::Instance().Reset();
  window.Destroy();
  return failed ? 1 : 0;
}

// battle-shots: pictures of staged battles (each arena mid-fight, each boss), headless.
//   battle-shots --out DIR [--size 540x960] [--ortho 5] [--frames 3] [--crowd N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "tools/battle-shots/Staging.h"

// Turns the options into settings, opens one headless window, then stages each shot in the single
// shared engine, ticks it a little and saves the picture as a PNG named after the shot. The engine
// is reset before each shot and once after the last. A shot that fails is counted and the run goes
// on; the contact sheet comes last because it is made from the paths gathered on the way. The exit
// code is 2 for bad options and 1 if setup or a picture failed.
int main(int argc, char** argv) {
  std::string out = "shots";
  int w = 540, h = 960, frames = 3, crowd = 0;
  staging::CameraFraming framing;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the option's value, so the loop does not read that value as an option next.
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--out") {
      out = next();
    } else if (a == "--size") {
      if (std::sscanf(next(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
        std::fprintf(stderr, "--size expects WxH, e.g. 540x960\n");
        return 2;
      }
    } else if (a == "--ortho") {
      framing.orthographicSize = std::strtof(next(), nullptr);
      // Negated so that NaN is refused too; text that is not a number reads as 0 and also fails
      // here.
      if (!(framing.orthographicSize > 0.f)) {
        std::fprintf(stderr, "--ortho expects a size above 0\n");
        return 2;
      }
    } else if (a == "--frames") {
      frames = std::atoi(next());
      if (frames < 1 || frames > 600) {
        std::fprintf(stderr, "--frames expects 1..600\n");
        return 2;
      }
    } else if (a == "--crowd") {
      crowd = std::atoi(next());
      if (crowd < 1 || crowd > 1000) {
        std::fprintf(stderr, "--crowd expects 1..1000\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: battle-shots --out DIR [--size WxH] [--ortho SIZE] [--frames N] [--crowd N]\n");
      return a == "--help" ? 0 : 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!std::filesystem::is_directory(out, ec)) {
    std::fprintf(stderr, "cannot create %s\n", out.c_str());
    return 1;
  }
  engine::log::Init(engine::log::Level::Warn);
  staging::Init();
  engine::render::Window window;
  engine::render::WindowOptions o;
  o.headless = true;
  o.width = w;
  o.height = h;
  o.samples = 4;
  if (!window.Create(o)) {
    std::fprintf(stderr, "no offscreen GL: cannot take pictures\n");
    return 1;
  }
  int failed = 0;
  unsigned seed = 7;
  std::vector<std::string> files;
  std::vector<staging::Shot> shots = staging::StandardShots();
  // The render bench's crowd (arena 1, its seed) as one more picture.
  if (crowd) shots.push_back({"crowd-" + std::to_string(crowd)});
  for (const auto& shot : shots) {
    engine::Engine::Instance().Reset();
    try {
      // The added crowd entry has only a name, so its empty monster list leads here. It has a
      // fixed seed of its own and leaves the counter alone; staged shots take 7, 8 and so on.
      if (shot.monsters.empty() && crowd) staging::BuildCrowd(shot.arena, crowd, framing, 11);
      else staging::Build(shot, framing, seed++);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", shot.name.c_str(), e.what());
      ++failed;
      continue;
    }
    // A few frames so effects and animations have moved.
    for (int f = 0; f < frames; ++f) {
      // A fixed step: the default 3 frames advance a battle by 0.05 s however slowly the machine
      // draws.
      engine::Engine::Instance().Tick(1.f / 60.f);
      window.Present();
    }
    std::string file = out + "/" + shot.name + ".png";
    if (window.Screenshot(file))
      std::printf("%s\n", file.c_str());
    else
      ++failed;
    files.push_back(file);
  }
  if (!staging::ContactSheet(files, out + "/contact-sheet.png", 5)) ++failed;
  engine::Engine::Instance().Reset();
  return failed ? 1 : 0;
}

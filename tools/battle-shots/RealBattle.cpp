// battle-shots-real: pictures of real battles. The game boots headless with offscreen GL and
// plays: each arena at a mid stage and each boss stage, the hero tapping to strike and now and
// then rolling, and pictures are taken a few seconds into the fight.
//   battle-shots-real --out DIR [--seconds 4,7,10]
// With --play N it plays stage N to its end instead (in a real window with --window, e.g.
// under Xvfb), then prints how it ended and how many errors the log had; the exit code is 0
// only for a won stage with no error.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/io/Log.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "game/battle/GamePlayController.h"
#include "game/core/GameData.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIChosePowerUp.h"
#include "game/ui/UIRevive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tools/battle-shots/Staging.h"

namespace {

glm::vec2 pressAt{0.f};

struct RealShot {
  std::string name;
  int arena, stage;
  WeaponEnum weapon;
};

// A press and release on a button's centre, through the pointer as a finger would.
void Tap(engine::ui::Button* b, int& releaseAt, int frame) {
  if (!b || !b->isActiveAndEnabled()) return;
  glm::vec2 at = engine::ui::Canvas::CanvasToScreen(engine::ui::WorldFrameOf(b->gameObject()).CanvasRect().center());
  engine::Input::PushPointer({engine::PointerPhase::Down, at, 0});
  releaseAt = frame + 3;
  pressAt = at;
}

// The popups a battle opens: take the power-up (developer mode counts the video as watched)
// and the revive.
void AnswerPopups(int frame) {
  static int releaseAt = -1;
  if (frame == releaseAt) engine::Input::PushPointer({engine::PointerPhase::Up, pressAt, 0});
  if (frame % 45 != 0) return;
  auto& eng = engine::Engine::Instance();
  if (auto* p = eng.FindObjectOfType<UIChosePowerUp>()) {
    engine::ui::Button* pick = p->btNo;
    for (auto* b : p->listBtPowerup)
      if (b && b->isActiveAndEnabled()) {
        pick = b;
        break;
      }
    Tap(pick, releaseAt, frame);
  } else if (auto* r = eng.FindObjectOfType<UIRevive>()) {
    Tap(r->btRevive, releaseAt, frame);
  }
}

void Frames(engine::render::Window& w, int n, int& frame) {
  auto& eng = engine::Engine::Instance();
  for (int i = 0; i < n; ++i, ++frame) {
    AnswerPopups(frame);
    // A player who keeps tapping, with a roll every few seconds.
    if (frame % 14 == 0) engine::Input::PushKey({engine::Key::Tap, true});
    if (frame % 14 == 3) engine::Input::PushKey({engine::Key::Tap, false});
    if (frame % 150 == 75) engine::Input::PushKey({frame % 300 < 150 ? engine::Key::Left : engine::Key::Right, true});
    if (frame % 150 == 78) engine::Input::PushKey({frame % 300 < 150 ? engine::Key::Left : engine::Key::Right, false});
    eng.Tick(1.f / 60.f);
    w.Present();
  }
}

// Plays one stage to its end: won, lost (the hero down with no revive taken) or out of time.
int PlayStage(engine::render::Window& window, int stage, const std::string& out, int& frame) {
  auto& eng = engine::Engine::Instance();
  int errors = 0, warnings = 0;
  std::vector<std::string> firstErrors;
  int sink = engine::log::AddSink([&](engine::log::Level l, const std::string& m) {
    if (l == engine::log::Level::Error) {
      if (++errors <= 5) firstErrors.push_back(m);
    } else if (l == engine::log::Level::Warn) {
      ++warnings;
    }
  });
  GameData::userData.levelCampaginComplete = stage - 1;
  eng.LoadScene("Game");
  Frames(window, 10, frame);
  auto* gp = GamePlayController::Instance();
  HomeManager* home = HomeManager::Instance.get();
  if (!gp || !home) {
    std::fprintf(stderr, "the Game scene has no battle controller or home screen\n");
    return 1;
  }
  GameData::userData.levelCampaginComplete = stage - 1;
  home->PlayGame();
  const int limit = 60 * 300;  // five minutes of game time
  int played = 0, deadFor = 0;
  bool won = false, lost = false;
  while (played < limit) {
    if (!window.PollEvents()) break;
    Frames(window, 1, frame);
    ++played;
    if (played % 600 == 0) {
      // Progress every ten seconds of game time: what the frame holds and what the process weighs.
      long rssKb = 0;
      if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        long pages = 0, resident = 0;
        if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2) rssKb = resident * 4;
        std::fclose(f);
      }
      const auto& st = window.renderer()->stats();
      std::printf("  %3d s: %zu objects, %d meshes, %d widgets, %d 2D vertices, %ld MB\n", played / 60,
                  eng.objects().size(), st.meshes, st.worldWidgets, st.vertices2D, rssKb / 1024);
      std::fflush(stdout);
    }
    if (GameData::userData.levelCampaginComplete >= stage) won = true;
    if (won && played % 60 == 0) break;  // a second of the victory, then stop
    // Down for three seconds: the revive offer waits for a press this player never makes.
    GamePlayController* battle = GamePlayController::Instance();
    deadFor = battle && battle->context.heroes->IsDead() ? deadFor + 1 : 0;
    if (!won && (deadFor > 180 || GamePlayController::_state == GameState::GAMEOVER)) {
      lost = true;
      break;
    }
  }
  window.Screenshot(out + "/play-stage" + std::to_string(stage) + "-end.png");
  engine::log::RemoveSink(sink);
  std::printf("stage %d: %s after %.1f s of game time; %d errors, %d warnings in the log\n", stage,
              won ? "won" : lost ? "lost" : "not finished", played / 60.f, errors, warnings);
  for (auto& e : firstErrors) std::printf("  error: %s\n", e.c_str());
  Shutdown();
  window.Destroy();
  return won && errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "shots-real";
  std::vector<float> seconds = {4.f, 7.f, 10.f};
  int play = 0;
  bool windowed = false;
  int width = 540, height = 960;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--seconds" && i + 1 < argc) {
      seconds.clear();
      std::stringstream ss(argv[++i]);
      std::string item;
      while (std::getline(ss, item, ',')) {
        float s = std::strtof(item.c_str(), nullptr);
        if (!(s > 0.f) || s > 120.f) {
          std::fprintf(stderr, "--seconds expects times in 0..120, e.g. 4,7,10\n");
          return 2;
        }
        seconds.push_back(s);
      }
    } else if (a == "--play" && i + 1 < argc) {
      play = std::atoi(argv[++i]);
      if (play < 1 || play > 1000) {
        std::fprintf(stderr, "--play expects a stage number 1..1000\n");
        return 2;
      }
    } else if (a == "--window") {
      windowed = true;
    } else if (a == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 64 || height < 64 || width > 4096 ||
          height > 4096) {
        std::fprintf(stderr, "--size expects WxH, e.g. 540x1170\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: battle-shots-real --out DIR [--size WxH] [--seconds 4,7,10] [--play N [--window]]\n");
      return a == "--help" ? 0 : 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  BootConfig cfg;
  cfg.dataDirs = DefaultDataDirs();
  cfg.saveDir = out + "/save";
  cfg.headless = !windowed;
  cfg.developer = true;  // videos count as watched: power-ups and revives do not stop the fight
  cfg.seed = 11;
  cfg.logToFile = false;
  cfg.logLevel = "warn";
  std::string error;
  if (!Boot(cfg, error)) {
    std::fprintf(stderr, "battle-shots-real: %s\n", error.c_str());
    return 1;
  }
  engine::render::Window window;
  engine::render::WindowOptions wo;
  wo.headless = !windowed;
  wo.samples = 4;
  wo.keepFrames = true;  // pictures are read after the window shows them
  wo.width = width;
  wo.height = height;
  if (!window.Create(wo)) {
    std::fprintf(stderr, "battle-shots-real: no %s\n", windowed ? "window" : "offscreen GL");
    return 1;
  }
  const std::vector<RealShot> shots = {
      {"real-arena1", 1, 6, WeaponEnum::GLOVES},  {"real-arena2", 2, 8, WeaponEnum::KATANA},
      {"real-arena3", 3, 12, WeaponEnum::AXE},    {"real-arena4", 4, 15, WeaponEnum::KATANA},
      {"real-arena5", 5, 18, WeaponEnum::GLOVES}, {"real-boss10", 1, 10, WeaponEnum::KATANA},
      {"real-boss20", 2, 20, WeaponEnum::AXE},    {"real-boss30", 3, 30, WeaponEnum::GLOVES},
      {"real-boss40", 4, 40, WeaponEnum::KATANA},
  };
  auto& eng = engine::Engine::Instance();
  int frame = 0, failed = 0;
  std::vector<std::string> files;
  // The splash brings up the data hub and the surviving managers, then opens "Game".
  for (int i = 0; i < 1200 && eng.activeSceneName() != "Game"; ++i) Frames(window, 1, frame);
  if (eng.activeSceneName() != "Game") {
    std::fprintf(stderr, "battle-shots-real: the splash never opened the Game scene\n");
    return 1;
  }
  if (play) return PlayStage(window, play, out, frame);
  for (const auto& s : shots) {
    eng.LoadScene("Game");
    engine::Time::timeScale = 1.f;
    Frames(window, 10, frame);
    auto* gp = GamePlayController::Instance();
    HomeManager* home = HomeManager::Instance.get();
    if (!gp || !home) {
      std::fprintf(stderr, "%s: the Game scene has no battle controller or home screen\n", s.name.c_str());
      ++failed;
      continue;
    }
    GameData::userData.levelCampaginComplete = s.stage - 1;
    gp->LoadArena(s.arena);
    gp->weaponCurrent = s.weapon;
    try {
      home->PlayGame();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", s.name.c_str(), e.what());
      ++failed;
      continue;
    }
    float t = 0.f;
    for (size_t k = 0; k < seconds.size(); ++k) {
      int n = static_cast<int>((seconds[k] - t) * 60.f);
      Frames(window, n, frame);
      t = seconds[k];
      std::string file = out + "/" + s.name + "-" + std::to_string(k + 1) + ".png";
      if (window.Screenshot(file)) {
        std::printf("%s\n", file.c_str());
        files.push_back(file);
      } else {
        ++failed;
      }
    }
  }
  if (!files.empty() && !staging::ContactSheet(files, out + "/contact-sheet.png", static_cast<int>(seconds.size()) * 3))
    ++failed;
  Shutdown();
  window.Destroy();
  return failed ? 1 : 0;
}

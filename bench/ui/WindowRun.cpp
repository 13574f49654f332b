// ui_window_run [STAGES] [SHOT.png]: the game in a real window (run it under Xvfb), the
// autoplay bot fighting STAGES battles, and between battles a visit of the shop (every tab),
// the missions and the settings by taps on their buttons. Ends with the count of error lines
// the log received; exit code 0 only when the stages were played and the log stayed clean.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/io/Log.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "game/bot/AutoplayBot.h"
#include "game/core/GameData.h"
#include "game/ui/BaseUI.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIManager.h"

namespace {

struct Visit {
  // (widget to tap, seconds to wait after it)
  std::vector<std::pair<std::string, float>> steps = {
      {"btShopSkin", 0.8f}, {"toggleHammer", 0.4f}, {"toggleSword", 0.4f}, {"toggleGlove", 0.4f}, {"toggleSkin", 0.4f},
      {"btClose", 0.8f},    {"btMission", 0.8f},    {"btBack", 0.8f},      {"btSetting", 0.8f},   {"btClose", 0.8f}};
  size_t next = 0;
  float waitUntil = 0.f;
  bool done() const { return next >= steps.size(); }
};

bool TapWidget(const std::string& name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  if (!go) return false;
  glm::vec2 px = engine::ui::Canvas::CanvasToScreen(engine::ui::WorldFrameOf(go).CanvasRect().center());
  engine::Input::PushPointer({engine::PointerPhase::Down, px, 0});
  engine::Input::PushPointer({engine::PointerPhase::Up, px, 0});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int stages = argc > 1 ? std::atoi(argv[1]) : 3;
  std::string shot = argc > 2 ? argv[2] : "";
  BootConfig cfg;
  cfg.dataDirs = DefaultDataDirs();
  cfg.saveDir = "ui_window_run_save";
  cfg.headless = false;
  cfg.seed = 11;
  cfg.logToFile = false;
  // The real ad path, with cards that close themselves as a patient player would.
  cfg.settings["ads"] = "desktop";
  cfg.settings["adsAutoClose"] = "true";
  cfg.settings["adsRewardedSeconds"] = "2";
  std::vector<std::string> errors;
  std::string error;
  if (!Boot(cfg, error)) {
    std::fprintf(stderr, "ui_window_run: %s\n", error.c_str());
    return 1;
  }
  int sink = engine::log::AddSink([&](engine::log::Level l, const std::string& m) {
    if (l >= engine::log::Level::Error) errors.push_back(m);
  });
  engine::render::Window window;
  engine::render::WindowOptions wo;
  wo.headless = false;
  wo.vsync = false;
  if (!window.Create(wo)) {
    std::fprintf(stderr, "ui_window_run: no window (is DISPLAY set?)\n");
    return 1;
  }
  auto& eng = engine::Engine::Instance();
  AutoplayBot bot;
  bot.policy.weapon = -1;
  Visit visit;
  bool visiting = false;
  int startStage = -1, battlesEnded = 0;
  bool inBattle = false;
  const float dt = 1.f / 30.f;
  long frame = 0;
  for (; frame < 30L * 60 * 40 && !engine::Application::quitRequested; ++frame) {
    if (!window.PollEvents()) break;
    HomeManager* hm = HomeManager::Instance.get();
    if (hm && hm->objIngame && hm->objIngame->activeInHierarchy()) inBattle = true;
    bool home = hm && hm->objLobby && hm->objLobby->activeInHierarchy() && !UIManager::Instance()->TopUI() && !visiting;
    if (home && (startStage < 0 || inBattle)) {
      // Back on the home screen after a battle (or the first time): look round first.
      if (startStage < 0) startStage = GameData::userData.levelCampaginComplete;
      else ++battlesEnded;
      inBattle = false;
      if (battlesEnded >= stages) break;
      visit = Visit();
      visit.waitUntil = engine::Time::unscaledTime + 1.2f;  // the play button wakes after a second
      visiting = true;
    }
    if (visiting) {
      if (engine::Time::unscaledTime >= visit.waitUntil) {
        if (visit.done()) {
          visiting = false;
        } else {
          auto [name, wait] = visit.steps[visit.next++];
          if (!TapWidget(name)) engine::log::Warnf("ui_window_run: no widget {}", name);
          visit.waitUntil = engine::Time::unscaledTime + wait;
        }
      }
    } else {
      bot.Frame();
    }
    eng.Tick(dt);
    window.Present();
  }
  if (!shot.empty()) window.Screenshot(shot);
  int played = GameData::userData.levelCampaginComplete - std::max(0, startStage);
  std::printf("ui_window_run: %ld frames, %d battles ended, stages completed %d -> %d, %d bot taps, %d swipes, %zu error lines\n",
              frame, battlesEnded, startStage, GameData::userData.levelCampaginComplete, bot.taps, bot.swipes, errors.size());
  for (auto& e : errors) std::printf("  error: %s\n", e.c_str());
  engine::log::RemoveSink(sink);
  Shutdown();
  window.Destroy();
  return (battlesEnded >= stages && errors.empty() && played >= 0) ? 0 : 1;
}

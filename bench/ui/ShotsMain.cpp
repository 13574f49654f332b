// ui_shots DIR: boots the game headless with offscreen GL and writes one PNG per screen.
#include <cstdio>

#include "app/Boot.h"
#include "engine/render/Window.h"
#include "game/bot/Shots.h"

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "shots";
  BootConfig cfg;
  cfg.dataDirs = DefaultDataDirs();
  cfg.saveDir = dir + "/save";
  cfg.headless = true;
  cfg.seed = 7;
  cfg.logToFile = false;
  // The pictures show the game's screens, not advertising.
  cfg.settings["ads"] = "none";
  std::string error;
  if (!Boot(cfg, error)) {
    std::fprintf(stderr, "ui_shots: %s\n", error.c_str());
    return 1;
  }
  engine::render::Window window;
  engine::render::WindowOptions wo;
  wo.headless = true;
  wo.gl = true;
  if (!window.Create(wo)) {
    std::fprintf(stderr, "ui_shots: no offscreen GL\n");
    return 1;
  }
  int rc = RunShots(dir, window);
  Shutdown();
  window.Destroy();
  return rc;
}

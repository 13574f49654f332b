// bench_startup [runs=3]: start-up of the game in a window (run it under xvfb-run), from the
// process start to the first frame shown with the home screen ready for input, less the
// splash screen's designed wait. Frames are paced as the game paces them. Prints each phase
// and the median over the runs beside the goal; every run is a fresh process (re-executes
// itself), since fonts, data and the GL context are made once per process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "game/services/SplashScene.h"
#include "game/ui/HomeManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since this process was started by the kernel (includes loading the executable).
double SinceProcessStart() {
  std::ifstream f("/proc/self/stat");
  std::string s((std::istreambuf_iterator<char>(f)), {});
  auto close = s.rfind(')');
  std::vector<std::string> fields;
  size_t at = close + 2;
  while (at < s.size()) {
    size_t end = s.find(' ', at);
    fields.push_back(s.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  // Field 22 (starttime) is the 20th after the command name.
  double start = std::stod(fields.at(19)) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return now.tv_sec + now.tv_nsec * 1e-9 - start;
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

int OneRun() {
  const double beforeMain = SinceProcessStart() * 1e3;
  auto t0 = Clock::now();
  BootConfig cfg;
  cfg.dataDirs = DefaultDataDirs();
  cfg.saveDir = (std::filesystem::temp_directory_path() / ("ts_bench_startup_" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(cfg.saveDir);
  cfg.headless = false;
  cfg.logLevel = "error";
  cfg.logToFile = false;
  cfg.settings["ads"] = "none";
  std::string error;
  if (!Boot(cfg, error)) {
    std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
    return 1;
  }
  auto tBoot = Clock::now();
  engine::render::Window window;
  engine::render::WindowOptions wo;
  wo.headless = false;
  if (!window.Create(wo)) {
    std::fprintf(stderr, "bench_startup: no window (run under xvfb-run)\n");
    return 1;
  }
  auto tWindow = Clock::now();
  auto& eng = engine::Engine::Instance();
  float splashWait = 0.f;
  Clock::time_point tFirst{}, tHome{};
  for (int frame = 0; frame < 60 * 30; ++frame) {
    window.PollEvents();
    eng.Tick(window.PaceFrame(engine::Application::targetFrameRate));
    window.Present();
    if (frame == 0) tFirst = Clock::now();
    if (auto* s = eng.FindObjectOfType<Vantor::SplashScene>()) splashWait = s->timeLoading;
    if (HomeManager::Instance && eng.activeSceneName() == "Game") {
      tHome = Clock::now();
      break;
    }
  }
  if (tHome == Clock::time_point{}) {
    std::fprintf(stderr, "bench_startup: the home screen never came\n");
    return 1;
  }
  const double total = beforeMain + Ms(t0, tHome);
  std::printf("RUN %.1f %.1f %.1f %.1f %.1f %.1f %.3f\n", beforeMain, Ms(t0, tBoot), Ms(tBoot, tWindow),
              Ms(tWindow, tFirst), Ms(tFirst, tHome), total - splashWait * 1e3, splashWait);
  std::fflush(stdout);
  Shutdown();
  window.Destroy();
  std::filesystem::remove_all(cfg.saveDir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--one") return OneRun();
  int runs = 3;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-') runs = std::max(1, std::atoi(argv[i]));
  std::vector<double> figures;
  std::printf("%-6s %10s %10s %10s %12s %14s %14s\n", "run", "exec_ms", "boot_ms", "window_ms", "1st_frame_ms",
              "splash_home_ms", "startup_ms");
  for (int r = 0; r < runs; ++r) {
    std::string cmd = std::string("'") + argv[0] + "' --one";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return 1;
    char line[512];
    bool got = false;
    while (std::fgets(line, sizeof line, p)) {
      double a, b, c, d, e, f, w;
      if (std::sscanf(line, "RUN %lf %lf %lf %lf %lf %lf %lf", &a, &b, &c, &d, &e, &f, &w) == 7) {
        std::printf("%-6d %10.1f %10.1f %10.1f %12.1f %14.1f %14.1f\n", r + 1, a, b, c, d, e, f);
        figures.push_back(f);
        got = true;
      }
    }
    if (pclose(p) != 0 || !got) {
      std::fprintf(stderr, "bench_startup: run %d failed\n", r + 1);
      return 1;
    }
  }
  std::sort(figures.begin(), figures.end());
  std::printf("\nFIGURE %-44s %10.3f %-3s %s\n", "start-up to home, less the splash wait", figures[figures.size() / 2],
              "ms", "goal <= 150 ms (median)");
  return 0;
}

// bench_startup [runs=3]: start-up of the game in a window (run it under xvfb-run), from the
// process start to the first frame shown with the home screen ready for input, less the
// splash screen's designed wait (which the game counts from the splash's first picture
// shown). Frames are paced as the game paces them. Prints each phase and the median over the
// runs beside the goal; every run is a fresh process (re-executes itself), since fonts, data
// and the GL context are made once per process. Each run then taps the home screen's
// settings button as the window system delivers a click, and counts the frames until the
// settings screen answers: home must take a tap at once. `bench_startup --one --trace`
// prints every frame's time to stderr.
#include <spawn.h>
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
#include <SDL2/SDL.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/EventSystem.h"
#include "game/services/SplashScene.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIKey.h"

namespace {

using Clock = std::chrono::steady_clock;

// The parent's clock (CLOCK_BOOTTIME, ns) just before it spawned this process, passed down.
constexpr const char* kSpawnedAt = "TS_BENCH_SPAWNED_NS";

double BootClockSeconds() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

// Seconds since this process was started by the kernel (includes loading the executable):
// from the parent's clock when it passed one, else from /proc's start time, which counts in
// clock ticks (10 ms) and so reads some 5 ms high on average.
double SinceProcessStart() {
  if (const char* at = std::getenv(kSpawnedAt); at && *at) {
    char* end = nullptr;
    const long long ns = std::strtoll(at, &end, 10);
    if (end && *end == '\0' && ns > 0) return BootClockSeconds() - ns * 1e-9;
  }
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
  return BootClockSeconds() - start;
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Where a tap reaches the button (its centre, nothing over it), in window pixels from the top
// left; none when it is not shown.
bool TapPoint(engine::GameObject* bt, int windowHeight, int& x, int& y) {
  if (!bt || !bt->activeInHierarchy()) return false;
  auto& ui = engine::ui::UISystem::Instance();
  auto within = [bt](engine::GameObject* g) { return g && (g == bt || g->transform()->IsChildOf(bt->transform())); };
  for (const auto& item : ui.DisplayList()) {
    if (!within(item.graphic->gameObject())) continue;
    const glm::vec2 c = item.pixels.center();
    if (!within(ui.Raycast(c))) continue;
    x = static_cast<int>(c.x);
    y = windowHeight - static_cast<int>(c.y);
    return true;
  }
  return false;
}

void PushClick(uint32_t type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

bool SettingsShown() {
  auto* g = engine::GameObject::Find(UIKey::SETTING);
  return g && g->activeInHierarchy();
}

int OneRun(bool trace) {
  const double beforeMain = SinceProcessStart() * 1e3;
  auto t0 = Clock::now();
  BootConfig cfg;
  cfg.dataDirs = DefaultDataDirs();
  cfg.saveDir = (std::filesystem::temp_directory_path() / ("ts_bench_startup_" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(cfg.saveDir);
  cfg.headless = false;
  cfg.logLevel = "error";
  cfg.logToFile = false;
  if (const char* cache = std::getenv("TS_BENCH_CACHE_DIR")) cfg.cacheDir = cache;
  cfg.settings["ads"] = "none";
  std::string error;
  engine::render::Window window;
  bool windowFailed = false;
  BootTimes bt;
  // As the game does it: the window opens while the rest of the boot runs beside it.
  if (!BootBesideWindow(
          cfg, window,
          [] {
            engine::render::WindowOptions wo;
            wo.headless = false;
            return wo;
          },
          error, windowFailed, nullptr, &bt)) {
    std::fprintf(stderr, "bench_startup: %s%s\n", error.c_str(), windowFailed ? " (run under xvfb-run)" : "");
    return 1;
  }
  // Each step's own time; together they overlap (the window's opening beside the boot's world).
  const double bootMs = Ms(t0, bt.worldBooted);
  const double windowMs = Ms(bt.stored, bt.windowOpened) + Ms(std::max(bt.windowOpened, bt.worldBooted), bt.finished);
  const auto tWindow = bt.finished;
  auto& eng = engine::Engine::Instance();
  float splashWait = 0.f;
  Clock::time_point tFirst{}, tHome{}, tAnswered{}, tWaited{};
  double firstTick = 0, firstPresent = 0, homeFrame = 0;
  int homeAt = -1, tapX = 0, tapY = 0, answeredFrames = -1;
  bool sceneAsked = false;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    // The frame after home is shown takes the press, the next the release.
    if (homeAt >= 0 && frame == homeAt + 1) PushClick(SDL_MOUSEBUTTONDOWN, tapX, tapY);
    if (homeAt >= 0 && frame == homeAt + 2) PushClick(SDL_MOUSEBUTTONUP, tapX, tapY);
    window.PollEvents();
    // As the game paces it: the frame after one that asked for a scene comes at once.
    const float dt = window.PaceFrame(sceneAsked ? 0 : engine::Application::targetFrameRate);
    const auto q0 = Clock::now();
    eng.Tick(dt);
    const auto q1 = Clock::now();
    sceneAsked = !eng.pendingSceneName().empty();
    window.Present();
    const auto q2 = Clock::now();
    if (trace)
      std::fprintf(stderr, "frame %d: dt %.1f ms, tick %.1f, present %.1f, at %.1f ms, scene %s\n", frame, dt * 1e3,
                   Ms(q0, q1), Ms(q1, q2), Ms(t0, q2), eng.activeSceneName().c_str());
    if (frame == 0) {
      tFirst = q2;
      firstTick = Ms(q0, q1);
      firstPresent = Ms(q1, q2);
    }
    if (auto* s = eng.FindObjectOfType<Vantor::SplashScene>()) {
      splashWait = s->timeLoading;
      // The splash's wait ran out in this frame's tick (the flag is cleared the next frame).
      if (s->_loadingComplete && tWaited == Clock::time_point{}) tWaited = q1;
    }
    if (homeAt < 0 && HomeManager::Instance && eng.activeSceneName() == "Game") {
      tHome = q2;
      homeFrame = Ms(q0, q2);
      homeAt = frame;
      auto* bt = HomeManager::Instance->btSetting;
      if (!bt || !TapPoint(bt->gameObject(), window.height(), tapX, tapY)) {
        std::fprintf(stderr, "bench_startup: the home screen shows no settings button to tap\n");
        return 1;
      }
      if (SettingsShown()) {
        std::fprintf(stderr, "bench_startup: the settings screen is up before the tap\n");
        return 1;
      }
    } else if (homeAt >= 0 && SettingsShown()) {
      tAnswered = q2;
      answeredFrames = frame - homeAt;
      break;
    } else if (homeAt >= 0 && frame > homeAt + 60) {
      break;
    }
  }
  if (tHome == Clock::time_point{}) {
    std::fprintf(stderr, "bench_startup: the home screen never came\n");
    return 1;
  }
  if (tWaited == Clock::time_point{} || tWaited < tFirst) {
    std::fprintf(stderr, "bench_startup: the splash's wait was never seen to end\n");
    return 1;
  }
  if (answeredFrames < 0) {
    std::fprintf(stderr, "bench_startup: a tap on the home screen's settings button went unanswered for 60 frames\n");
    return 1;
  }
  const double total = beforeMain + Ms(t0, tHome);
  std::printf("RUN %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.3f %d %.1f %.1f %.1f\n", beforeMain, bootMs,
              windowMs, Ms(tWindow, tFirst), Ms(tFirst, tHome), total - splashWait * 1e3, firstTick,
              firstPresent, homeFrame, splashWait, answeredFrames, Ms(tHome, tAnswered), Ms(tFirst, tWaited), Ms(t0, tWindow));
  std::fflush(stdout);
  Shutdown();
  window.Destroy();
  std::filesystem::remove_all(cfg.saveDir);
  return 0;
}

// One fresh process; its phases, or false when it failed. Spawned directly (no shell between),
// with the parent's clock read just before, so the child's time before main is exact.
bool RunChild(const char* self, std::vector<double>& phases) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addclose(&fa, out[1]);
  char one[] = "--one";
  char* args[] = {const_cast<char*>(self), one, nullptr};
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  setenv(kSpawnedAt, std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec).c_str(), 1);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &fa, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return false;
  }
  FILE* p = fdopen(out[0], "r");
  char line[512];
  bool got = false;
  while (p && std::fgets(line, sizeof line, p)) {
    double v[14];
    if (std::sscanf(line, "RUN %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13]) == 14) {
      phases.assign(v, v + 14);
      got = true;
    }
  }
  if (p) std::fclose(p);
  else close(out[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--one") return OneRun(argc > 2 && std::string(argv[2]) == "--trace");
  int runs = 3;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-') runs = std::max(1, std::atoi(argv[i]));
  // The first start on a machine bakes the glyphs and asks fontconfig, and keeps both in the
  // cache folder; every later start reads them. Both are shown, the later one is the figure.
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("ts_bench_startup_cache_" + std::to_string(getpid()));
  std::filesystem::remove_all(cache);
  setenv("TS_BENCH_CACHE_DIR", cache.c_str(), 1);
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (self.empty()) {
    std::fprintf(stderr, "bench_startup: cannot find its own executable\n");
    return 1;
  }
  std::vector<double> figures, lessWindow, windows, firstShown, shown, answered, seenWait, lessSeen;
  std::printf("%-6s %8s %8s %9s %9s %10s %9s %11s %10s %10s %11s %9s\n", "run", "exec_ms", "boot_ms", "window_ms",
              "together", "1st_frame",
              "(tick", "present)", "to_home", "home_frame", "startup_ms", "tap_ms");
  double cold = 0;
  for (int r = 0; r <= runs; ++r) {
    std::vector<double> v;
    if (!RunChild(self.c_str(), v)) {
      std::fprintf(stderr, "bench_startup: run %d failed\n", r);
      return 1;
    }
    std::printf("%-6s %8.1f %8.1f %9.1f %9.1f %10.1f %9.1f %11.1f %10.1f %10.1f %11.1f %5.1f (%.0f)\n",
                r == 0 ? "first" : std::to_string(r).c_str(), v[0], v[1], v[2], v[13], v[3], v[6], v[7], v[4], v[8], v[5], v[11],
                v[10]);
    if (r == 0) {
      cold = v[5];
    } else {
      figures.push_back(v[5]);
      lessWindow.push_back(v[5] - v[2]);
      windows.push_back(v[2]);
      firstShown.push_back(v[0] + v[13] + v[3]);
      shown.push_back(v[4] - v[9] * 1e3);
      answered.push_back(v[11]);
      seenWait.push_back(v[12]);
      lessSeen.push_back(v[5] + v[9] * 1e3 - v[12]);
    }
  }
  std::filesystem::remove_all(cache);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("\n(boot_ms: the boot's own work, the store and then the rest beside the window; window_ms:\n"
              " opening the window and its GL context, then the renderer; together: both, as they overlap;\n"
              " 1st_frame: the splash scene built and run (tick), then drawn and shown (present: on a\n"
              " software driver mostly its shaders compiling); to_home: from the first frame shown to\n"
              " the home screen shown, the designed wait included; home_frame: the frame that built and\n"
              " showed home; tap_ms: from home shown to the settings screen shown after a click on\n"
              " its button in the next frames, with the frames it took)\n");
  std::printf("\nFIGURE %-44s %10.3f %-3s %s\n", "start-up to home, less the splash wait", median(figures), "ms",
              "goal <= 150 ms (median)");
  std::printf("FIGURE %-44s %10.3f %-3s %s\n", "  of which the window and GL context", median(windows), "ms",
              "(the driver's; a phone's differs)");
  std::printf("FIGURE %-44s %10.3f %-3s %s\n", "  the rest (start-up less splash less window)", median(lessWindow),
              "ms", "(median)");
  std::printf("FIGURE %-44s %10.3f %-3s %s\n", "  first picture (the splash) shown", median(firstShown), "ms",
              "(exec + boot and window together + first frame)");
  std::printf("FIGURE %-44s %10.3f %-3s %s\n", "  splash shown beyond its designed wait", median(shown), "ms",
              "(to_home less the wait: home frame and scene switch)");
  std::printf("FIGURE %-44s %10.3f %-3s %s\n", "  the wait as shown (first picture to its end)", median(seenWait), "ms",
              "(designed: the splash's timeLoading, 3000 ms)");
  std::printf("FIGURE %-44s %10.3f %-3s %s\n", "  start-up to home less the wait as shown", median(lessSeen), "ms",
              "(the figure whatever clock the wait ran on)");
  std::printf("FIGURE %-44s %10.3f %-3s %s\n", "  home shown to a tap answered", median(answered), "ms",
              "(press and release in the two frames after it)");
  std::printf("FIGURE %-44s %10.3f %-3s %s\n", "first start (glyphs baked, fontconfig asked)", cold, "ms",
              "no goal (once per machine)");
  return 0;
}

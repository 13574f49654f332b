#pragma once
// Brings the game up: logging, data folders, the settings store, component types, scenes,
// then the splash scene. Shared by the executable and the end-to-end tests.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {
class Window;
struct WindowOptions;
}  // namespace engine::render

struct BootConfig {
  std::vector<std::string> dataDirs;  // searched in order
  std::string soundDir;               // generated sounds kept outside dataDirs, or empty
  std::string saveDir;                // settings database
  std::string logDir;                 // turnstrike.log; empty: the save folder
  std::string cacheDir;               // what a start may keep for the next one; empty: nothing
  bool headless = true;
  bool developer = false;
  bool pauseOnFocusLoss = true;  // a battle pauses when the window loses focus
  std::optional<int> seed;
  std::map<std::string, std::string> settings;  // deployment setting overrides
  std::string logLevel = "info";
  bool logToFile = true;
  std::string firstScene = "Splash";
};

// The data folders to use when none is given: the source tree's data/ and the generated
// data of the build (sounds).
std::vector<std::string> DefaultDataDirs();
std::string DefaultSaveDir();
// $XDG_STATE_HOME/turnstrike (~/.local/state/turnstrike): the log, apart from the save.
std::string DefaultLogDir();
// $XDG_CACHE_HOME/turnstrike (~/.cache/turnstrike): baked glyphs, safe to delete.
std::string DefaultCacheDir();

// Logging and data folders only (designer commands that need no world).
void BootTools(const BootConfig& config);
// False with a message when the game cannot start (unwritable save folder, bad data, bad
// settings); exitCode is then 2 for a bad command line, 1 otherwise.
bool Boot(const BootConfig& config, std::string& error, int* exitCode = nullptr);
// Boot in its two steps. BootStore: the save folder and its settings store (the window's size
// is kept there), the log, the data folders. BootWorld: the rest (services, data check, fonts,
// components, scenes); it uses no SDL and no GL, so it may run on another thread while the
// main thread opens the window (see BootBesideWindow), as long as nothing else touches the
// engine, the store or the log's set-up meanwhile.
bool BootStore(const BootConfig& config, std::string& error, int* exitCode = nullptr);
bool BootWorld(const BootConfig& config, std::string& error, int* exitCode = nullptr);
// Boot and Window::Create, the window's slow opening (SDL video, the GL driver) beside the
// boot's work: BootStore, then the options chooseWindow gives (it may read the store and the
// data folders), then BootWorld on a worker thread while this thread opens the window, then
// the window's Finish. False with a message when either fails (Boot's, or "cannot open a
// window" with windowFailed set; the window is closed then, the world left for Shutdown).
// times, when given, gets when each step ended (the start-up bench shows them).
struct BootTimes {
  std::chrono::steady_clock::time_point stored, worldBooted, windowOpened, finished;
};
bool BootBesideWindow(const BootConfig& config, engine::render::Window& window,
                      const std::function<engine::render::WindowOptions()>& chooseWindow, std::string& error,
                      bool& windowFailed, int* exitCode = nullptr, BootTimes* times = nullptr);
// Puts the network pump in the frame loop (once however often called): network completions
// are delivered at the start of each frame. Boot does it; worlds made without Boot call it.
void AddNetworkPump();
// Runs n frames of dt seconds (headless pacing).
void RunFrames(long n, float dt);
void Shutdown();
// A fingerprint of the world (every object's name, activity and pose, the random stream):
// two runs with the same seed and input print the same one.
std::string WorldDigest();

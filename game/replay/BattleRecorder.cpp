/*
 * Records the input of each battle and saves it as a replay file. Install hooks into the engine's
 * frames, its component exceptions and the fatal signals; building the "Game" scene then starts a
 * recording, FrameInput feeds it, and the next build, a pending reload or Uninstall ends it. The
 * battle_ flag turns true once play has begun, and a recording that never got that far is dropped.
 * A component exception or a crash keeps a copy of the battle so far, the crash using paths
 * prepared at install time.
 */
#include "game/replay/BattleRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <signal.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "engine/io/DateTime.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/Application.h"
#include "game/battle/GamePlayController.h"
#include "game/core/EnumNames.h"
#include "game/core/GameData.h"
#include "game/services/RemoteConfig.h"
#include "game/services/VantorAdsSdk.h"

namespace fs = std::filesystem;

namespace {

// Everything the fatal-signal handler needs, made before any signal can come.
struct CrashPaths {
  // Kept apart from dir because mkdir makes one level at a time.
  char parent[1024] = {0};
  // Empty means that no crash report can be written; the handler tests this first.
  char dir[1024] = {0};
  char replay[1100] = {0};
  char log[1100] = {0};
  char logCopy[1100] = {0};
  char message[1400] = {0};
  size_t messageLength = 0;
};
CrashPaths g_crash;
// Set once and never cleared, so the report is attempted a single time per process. The type is
// one a signal handler may write.
volatile sig_atomic_t g_inHandler = 0;

// One write may take only part of the data: if 4 of 10 bytes go out, the loop goes on with the
// other 6. An error ends it silently, as a handler has nobody to tell.
void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Only async-signal-safe calls here: mkdir, open, read, write, close, then the default action.
// The handlers that were there before ours (the default, or a sanitizer's), put back once the
// report is kept so that they see the crash as if we had not been there.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
struct sigaction g_previous[std::size(kFatalSignals)];
bool g_handlersInstalled = false;

void RestorePrevious() {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) ::sigaction(kFatalSignals[i], &g_previous[i], nullptr);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  // Another kind of fatal signal during the report skips it and goes on to the previous handlers.
  if (!g_inHandler) {
    g_inHandler = 1;
    auto& rec = BattleRecorder::Instance();
    if (rec.installed() && g_crash.dir[0]) {
      ::mkdir(g_crash.parent, 0755);
      ::mkdir(g_crash.dir, 0755);
      int fd = ::open(g_crash.replay, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        rec.WriteCrashReplay(fd);
        ::close(fd);
      }
      // The old log is copied before the message is appended to it, so the copy gets the message
      // once, from the separate write below.
      int in = ::open(g_crash.log, O_RDONLY);
      int out = ::open(g_crash.logCopy, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in >= 0 && out >= 0) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(in, buf, sizeof buf)) > 0) WriteAll(out, buf, static_cast<size_t>(n));
      }
      if (in >= 0) ::close(in);
      if (out >= 0) {
        WriteAll(out, g_crash.message, g_crash.messageLength);
        ::close(out);
      }
      // Without O_CREAT, a log that does not exist is not created here.
      int log = ::open(g_crash.log, O_WRONLY | O_APPEND);
      if (log >= 0) {
        WriteAll(log, g_crash.message, g_crash.messageLength);
        ::close(log);
      }
      WriteAll(2, g_crash.message, g_crash.messageLength);
    }
  }
  // Has to happen before the signal comes again, or this handler would receive it once more. A
  // signal raised below stays blocked until this function returns and then reaches the restored
  // handler.
  RestorePrevious();
  // A fault comes back when the instruction runs again, now to the previous handler with its
  // own context; a signal that was sent (abort, kill) is sent again.
  if (!info || info->si_code <= 0) ::raise(sig);
}

void OnComponentException(const std::string& what) { BattleRecorder::Instance().KeepBugReport(what); }

// UTC time with zero-padded fields, milliseconds included (42 becomes 042), so that sorting names
// as text sorts them by time. Prune depends on this.
std::string Stamp() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}-{:03}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min, tm.tm_sec, ms % 1000);
}

// Writes to a .part file beside the target and renames it, so a write that the stream reports as
// failed leaves an earlier file at path as it was. A directory that cannot be made shows up as a
// failed open.
bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  // The scope above has closed the stream by now, so its buffer is flushed before the file takes
  // its final name.
  fs::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

BattleRecorder& BattleRecorder::Instance() {
  static BattleRecorder r;
  return r;
}

// Hashes the names and contents of the JSON data. The result is cached until the list of roots
// changes; editing a file under the same roots does not refresh it.
std::string BattleRecorder::DataDigest() {
  static std::string cached;
  static std::vector<std::string> cachedRoots;
  if (!cached.empty() && cachedRoots == engine::Resources::Roots()) return cached;
  // The data as the game sees it: each relative path once, from the first folder that has it.
  std::map<std::string, fs::path> files;
  for (const auto& root : engine::Resources::Roots()) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      // emplace keeps an existing entry, so the earlier root wins. The map also sorts by relative
      // path, which makes the hash independent of the order in which the directories are listed.
      files.emplace(fs::relative(it->path(), root).generic_string(), it->path());
    }
  }
  uint64_t h = 1469598103934665603ull;
  for (const auto& [rel, path] : files) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The extra byte is the string's closing zero. Without it, name "ab" with text "c" would hash
    // like name "a" with text "bc".
    h = engine::replay::Checksum(rel.data(), rel.size() + 1, h);
    h = engine::replay::Checksum(text.data(), text.size(), h);
  }
  cached = fmt::format("{:016x}", h);
  cachedRoots = engine::Resources::Roots();
  return cached;
}

// Snapshot of the state outside the scene that a battle starts from. SceneWillBuild takes it
// before the scene is built, so the values are those from before the battle.
engine::Json BattleRecorder::GameHeader() {
  engine::Json h = engine::Json::object();
  h["game"] = "Turnstrike";
  h["gameVersion"] = engine::Application::version;
  h["dataDigest"] = DataDigest();
  h["headless"] = engine::Application::headless;
  h["record"] = GameData::userData.ToJson();
  h["remoteConfig"] = RemoteConfig::CONFIG.ToJson();
  h["developer"] = GameData::isDeverloper;
  // Without a GameData object the two keys are left out rather than set to false.
  if (auto* hub = engine::Engine::Instance().FindObjectOfType<GameData>(true)) {
    h["tutorial"] = hub->isTutorial;
    h["watchedVideo"] = hub->isWatchedVideo;
  }
  h["lastInterstitial"] = Vantor::VantorAdsSdk::s_lastTimeShowInter;
  h["gameState"] = static_cast<int>(GamePlayController::_state);
  h["clock"] = std::chrono::duration<double>(engine::DateTime::Now().utc.time_since_epoch()).count();
  return h;
}

// Chains the player's progress onto the scene digest, so a replay that differs only in gold or
// levels is noticed too. Everything is widened to double, which gives one array without padding
// bytes; reordering it changes the digest.
uint64_t BattleRecorder::Digest() {
  uint64_t h = engine::replay::SceneDigest();
  const UserData& u = GameData::userData;
  const double values[] = {u.gold, static_cast<double>(u.levelCampaginComplete), static_cast<double>(u.levelAtkDamage),
                           static_cast<double>(u.levelAtkSpeed), static_cast<double>(u.levelCrit),
                           static_cast<double>(u.levelHp)};
  return engine::replay::Checksum(reinterpret_cast<const char*>(values), sizeof values, h);
}

void BattleRecorder::Install(const RecordOptions& options) {
  options_ = options;
  installed_ = true;
  battle_ = false;
  count_ = 0;
  written_.clear();
  engine::Engine::Instance().SetFrameObserver(this);
  engine::SetExceptionHook(&OnComponentException);
  // Comes before the handlers go in, so the first signal already finds the paths filled.
  PrepareCrashPath();
  // A second Install must not save our own handler as the previous one, or RestorePrevious would
  // put it back and a crash would loop.
  if (!g_handlersInstalled) {
    struct sigaction sa {};
    sa.sa_sigaction = &OnFatalSignal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) ::sigaction(kFatalSignals[i], &sa, &g_previous[i]);
    g_handlersInstalled = true;
  }
}

void BattleRecorder::Uninstall() {
  if (!installed_) return;
  // Ends a running recording first, so uninstalling in the middle of a battle still saves its
  // replay.
  StopAndWrite();
  installed_ = false;
  // Another observer may have been set since; that one is left in place.
  if (engine::Engine::Instance().frameObserver() == this) engine::Engine::Instance().SetFrameObserver(nullptr);
  engine::SetExceptionHook(nullptr);
  if (g_handlersInstalled) {
    RestorePrevious();
    g_handlersInstalled = false;
  }
}

std::string BattleRecorder::LogFile() const {
  return options_.logFile.empty() ? options_.saveDir + "/turnstrike.log" : options_.logFile;
}

// Builds the strings here because a signal handler must not allocate. Install calls this, so the
// time in the directory name is that of the install, not of the crash.
void BattleRecorder::PrepareCrashPath() {
  const std::string dir = options_.saveDir + "/bug-reports/crash-" + Stamp();
  const std::string replay = dir + "/replay.tsr", logCopy = dir + "/turnstrike.log";
  const std::string log = LogFile();
  const std::string msg = "fatal signal: the battle so far and the log are kept in " + dir + "\n";
  if (replay.size() >= sizeof g_crash.replay || logCopy.size() >= sizeof g_crash.logCopy ||
      msg.size() >= sizeof g_crash.message) {
    // Turns the crash report off; the signal is still passed to the previous handlers.
    g_crash.dir[0] = 0;
    return;
  }
  std::strcpy(g_crash.dir, dir.c_str());
  std::strcpy(g_crash.replay, replay.c_str());
  std::strcpy(g_crash.log, log.c_str());
  std::strcpy(g_crash.logCopy, logCopy.c_str());
  std::strcpy(g_crash.message, msg.c_str());
  g_crash.messageLength = msg.size();
  const std::string parent = options_.saveDir + "/bug-reports";
  if (parent.size() < sizeof g_crash.parent) std::strcpy(g_crash.parent, parent.c_str());
}

// Puts the file together from bytes the writer already holds: head, frames, then an end record
// built in a stack buffer. Writes nothing when no recording is running.
void BattleRecorder::WriteCrashReplay(int fd) const {
  if (!recorder_.recording()) return;
  const auto& w = recorder_.writer();
  WriteAll(fd, w.headBytes().data(), w.headBytes().size());
  WriteAll(fd, w.frameBytes().data(), w.frameBytes().size());
  char end[engine::replay::ReplayWriter::kMaxEndBytes];
  // No digest can be taken safely here: a cut-short replay is checked up to its last digest.
  size_t n = w.EndRecord(0, false, end);
  WriteAll(fd, end, n);
}

void BattleRecorder::SceneWillBuild(const std::string& scene) {
  if (scene != "Game") return;
  // A battle that is still being recorded is saved before its header and recorder are reused.
  StopAndWrite();
  header_ = GameHeader();
  if (!options_.seed.empty()) header_["seed"] = options_.seed;
  recorder_.Start(header_, options_.digestEvery, &BattleRecorder::Digest);
  battle_ = false;
  reported_ = false;
}

void BattleRecorder::FrameInput(float dt) {
  if (!recorder_.recording()) return;
  // This frame reloads the battle's scene: the battle is over, the world is as it ended.
  if (engine::Engine::Instance().pendingSceneName() == "Game") {
    StopAndWrite();
    return;
  }
  // Recorded before the state is looked at, so the frames leading up to play are in the replay as
  // well.
  recorder_.FrameInput(dt);
  // True once per recording, on the first frame seen in play. Stage and weapon are read at this
  // point and the header is replaced while the recording goes on.
  if (!battle_ && GamePlayController::_state == GameState::PLAYING) {
    battle_ = true;
    if (auto* gc = GamePlayController::Instance()) {
      header_["stage"] = gc->idStageLoad;
      header_["weapon"] = ToString(gc->weaponCurrent);
    }
    recorder_.SetHeader(header_);
  }
}

bool BattleRecorder::AppEvent(int kind, bool value) {
  recorder_.AppEvent(kind, value);
  return true;
}

// With a file option of out/run.tsr the first battle gets that name and the second out/run-2.tsr.
// Without it, names carry the time and the stage.
std::string BattleRecorder::NextPath(int stage) {
  ++count_;
  if (!options_.file.empty()) {
    if (count_ == 1) return options_.file;
    fs::path p(options_.file);
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(count_) + p.extension().string())).string();
  }
  return options_.saveDir + "/replays/" + Stamp() + "-stage" + std::to_string(stage) + ".tsr";
}

void BattleRecorder::Prune() {
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto it = fs::directory_iterator(options_.saveDir + "/replays", ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".tsr") files.push_back(it->path());
  if (static_cast<int>(files.size()) <= options_.keep) return;
  // Names start with the time, so the oldest sort first.
  std::sort(files.begin(), files.end());
  // With 5 files and keep at 3, indices 0 and 1 are removed. Adding to i avoids subtracting from
  // an unsigned size.
  for (size_t i = 0; i + options_.keep < files.size(); ++i) fs::remove(files[i], ec);
}

// Safe to call at any time: without a running recording it returns at once, which lets scene
// builds, reloads and Uninstall all call it.
void BattleRecorder::StopAndWrite() {
  if (!recorder_.recording()) return;
  // Stopped before battle_ is tested, so a recording without a battle ends too.
  std::string bytes = recorder_.Stop();
  if (!battle_) return;  // a visit to the lobby without a battle
  battle_ = false;
  const std::string path = NextPath(header_.value("stage", 0));
  if (WriteFileAtomically(path, bytes)) {
    written_.push_back(path);
    engine::log::Infof("replay of stage {} ({} frames, {} bytes) written to {}", header_.value("stage", 0),
                       recorder_.writer().frameCount(), bytes.size(), path);
  } else {
    engine::log::Errorf("cannot write the replay {}", path);
  }
  // Only the automatically named replays are pruned; with a chosen file name nothing is deleted.
  if (options_.file.empty()) Prune();
}

// Saves a copy without stopping the recorder, so the battle can still end in a normal replay.
// Returns the report's directory, or an empty string when nothing is recorded, a report was
// already tried or the replay could not be written. A failed log copy does not change the result.
std::string BattleRecorder::KeepBugReport(const std::string& reason) {
  if (!recorder_.recording() || reported_) return {};
  reported_ = true;  // one report per battle: a failing component may fail every frame
  const std::string dir = options_.saveDir + "/bug-reports/" + Stamp();
  std::error_code ec;
  fs::create_directories(dir, ec);
  const bool ok = WriteFileAtomically(dir + "/replay.tsr", recorder_.Bytes(false));
  fs::copy_file(LogFile(), dir + "/turnstrike.log", fs::copy_options::overwrite_existing, ec);
  {
    std::ofstream note(dir + "/report.txt");
    note << reason << "\n";
  }
  if (ok) engine::log::Errorf("bug report: the battle so far and the log are kept in {}", dir);
  return ok ? dir : std::string();
}

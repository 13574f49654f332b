#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <functional>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "engine/io/SettingsStore.h"
#include "tests/net/NodeServer.h"
#include "tests/support/RunGame.h"

namespace {
using Result = GameRun;


std::string TempDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() / ("ts_app_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(d);
  return d.string();
}
}  // namespace

TEST(CommandLine, BadOptionsExitWithTwoAndSayWhy) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--bogus", "--bogus"},
      {"--frames -3", "--frames"},
      {"--log-level loud", "--log-level"},
      {"--fixed-dt 0", "--fixed-dt"},
      {"--set novalue", "KEY=VALUE"},
      {"--headless --frames 1 --set notASetting=1 --save-dir /tmp", "not a deployment setting"},
      {"--fixed-dt nan", "--fixed-dt"},
      {"--frames 99999999999999999999", "--frames"},
      {"--save-dir ''", "--save-dir"},
      {"--shots /proc/no/shots", "--shots /proc/no/shots: cannot create"},
      {"--shots-until battle", "--shots-until goes with --shots"},
      {"--autoplay --report /nonexistent/folder/r.json", "--report /nonexistent/folder/r.json: the folder"},
      {"--screenshot /nonexistent/folder/s.png", "--screenshot"},
      {"--autoplay --stages 1-99999999999", "--stages"},
      {"--autoplay --stages 3-", "--stages"},
  };
  for (const auto& c : cases) {
    Result r = Turnstrike(c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
  Result help = Turnstrike("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* opt : {"--headless", "--frames", "--fixed-dt", "--seed", "--data-dir", "--save-dir", "--log-level",
                          "--developer", "--set"})
    EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
}

TEST(CommandLine, HeadlessRunReachesTheGameSceneAndRepeatsWithTheSameSeed) {
  std::regex digest("world digest ([0-9a-f]{16})");
  std::string digests[2];
  for (int i = 0; i < 2; ++i) {
    std::string save = TempDir("run" + std::to_string(i));
    Result r = Turnstrike("--headless --frames 600 --seed 42 --save-dir " + save);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene \"Game\" loaded"), std::string::npos) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, digest)) << r.out;
    digests[i] = m[1];
    EXPECT_TRUE(std::filesystem::exists(save + "/settings.db"));
  }
  EXPECT_EQ(digests[0], digests[1]);
}

// Whether a freed object's memory goes to the next object made depends on the allocator and
// on what other threads (network, mixer) allocate meanwhile, i.e. on the machine's load. A
// seeded autoplay run must not care: nothing may tell two objects apart by address. Seed 3's
// stage 20 once gave another world when the bot mistook a new monster, made where its dead
// target had been, for the target it had been hurting.
TEST(CommandLine, ASeededAutoplayRunGivesTheSameWorldHoweverTheHeapReusesMemory) {
  const struct {
    const char* name;
    const char* tunables;  // glibc's allocator settings; empty: its defaults
  } heaps[] = {
      {"defaults", ""},
      {"no per-thread cache", "glibc.malloc.tcache_count=0"},
      {"no per-thread cache nor fast bins", "glibc.malloc.tcache_count=0:glibc.malloc.mxfast=0"},
  };
  const char* oldTunables = std::getenv("GLIBC_TUNABLES");
  const std::string keep = oldTunables ? oldTunables : "";
  std::regex digest("after ([0-9.]+) s of game time: world digest ([0-9a-f]{16})");
  std::string first;
  for (const auto& h : heaps) {
    SCOPED_TRACE(h.name);
    if (*h.tunables) setenv("GLIBC_TUNABLES", h.tunables, 1);
    else unsetenv("GLIBC_TUNABLES");
    std::string save = TempDir(std::string("heap") + std::to_string(&h - heaps));
    Result r = Turnstrike("--headless --autoplay --stages 1-20 --seed 3 --set serverAddress= --save-dir " + save);
    std::filesystem::remove_all(save);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, digest)) << r.out;
    const std::string world = m[1].str() + " s, " + m[2].str();
    if (first.empty()) first = world;
    EXPECT_EQ(world, first);
  }
  if (oldTunables) setenv("GLIBC_TUNABLES", keep.c_str(), 1);
  else unsetenv("GLIBC_TUNABLES");
}

TEST(CommandLine, DesignerCommandsNeedNoWorld) {
  Result ok = Turnstrike("--validate-data");
  EXPECT_EQ(ok.code, 0) << ok.out;
  Result stage = Turnstrike("--print-stage 25 --seed 7");
  EXPECT_EQ(stage.code, 0) << stage.out;
  EXPECT_NE(stage.out.find("{\"turns\":[{\"monsters\":[{\"id\":"), std::string::npos) << stage.out;
  Result again = Turnstrike("--print-stage 25 --seed 7");
  EXPECT_EQ(stage.out, again.out);
  std::string empty = TempDir("nodata");
  std::filesystem::create_directories(empty);
  Result bad = Turnstrike("--validate-data --data-dir " + empty);
  EXPECT_EQ(bad.code, 1);
  EXPECT_FALSE(bad.out.empty());
}

namespace {
// Size and change time of every file in a folder.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> Files(const std::string& dir) {
  std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    out[e.path().filename().string()] = {e.file_size(), e.last_write_time()};
  return out;
}
}  // namespace

TEST(CommandLine, ASecondCopyOnTheSameSaveFolderSaysSoAndWritesNothing) {
  std::string save = TempDir("twice");
  pid_t first = fork();
  if (first == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test, whatever ends it
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(TURNSTRIKE_BIN, TURNSTRIKE_BIN, "--headless", "--frames", "100000000", "--log-level", "warn", "--save-dir",
          save.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The first copy is killed on every way out of the test, failed assertions included.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaper{first};
  // Wait until the first copy holds the folder (a loaded machine can take a while to start it).
  bool held = false;
  for (int i = 0; i < 2400 && !held; ++i) {
    usleep(25000);
    int fd = open((save + "/settings.db.lock").c_str(), O_RDWR);
    if (fd < 0) continue;
    held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
  }
  ASSERT_TRUE(held);
  usleep(500000);  // past the first launch's save
  // Frozen, the first copy keeps its lock but cannot write: every change now is the second's.
  kill(first, SIGSTOP);
  auto before = Files(save);
  Result second = Turnstrike("--headless --frames 60 --save-dir " + save);
  auto after = Files(save);
  EXPECT_EQ(second.code, 1) << second.out;
  EXPECT_NE(second.out.find("already running"), std::string::npos) << second.out;
  EXPECT_EQ(before, after);
}

TEST(CommandLine, AFileSizeLimitNeitherKillsTheGameNorPassesForASave) {
  std::string save = TempDir("ulimit");
  Result first = Turnstrike("--headless --frames 60 --save-dir " + save);
  ASSERT_EQ(first.code, 0) << first.out;
  // Files may grow to 36 KB (ulimit -f 72): the game opens its save, then the write-ahead
  // log outgrows the limit within the stages. SIGXFSZ would end the game
  // unless it is ignored; the writes then fail with EFBIG and are errors.
  std::string cmd = "ulimit -f 72; SDL_AUDIODRIVER=dummy " + std::string(TURNSTRIKE_BIN) +
                    " --autoplay --stages 1-3 --seed 3 --log-level trace --save-dir " + save + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status)) << "killed:\n" << out;
  EXPECT_LE(WEXITSTATUS(status), 1) << out;  // 1: the bot lost the stage, which is no fault
  EXPECT_NE(out.find("progress cannot be saved"), std::string::npos) << out;
}

namespace {
// Starts the program, lets it run (at least runSeconds, and until `ready` says so, at most 15 s
// more), sends `sig`, and returns the exit status and the seconds it took to stop.
struct Stopped {
  int code = -1;
  double seconds = 1e9;
};
Stopped RunThenSignal(const std::vector<std::string>& args, double runSeconds, int sig,
                      const std::function<bool()>& ready = {}) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv{const_cast<char*>(TURNSTRIKE_BIN)};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(TURNSTRIKE_BIN, argv.data());
    _exit(127);
  }
  Stopped s;
  usleep(static_cast<useconds_t>(runSeconds * 1e6));
  for (int i = 0; ready && !ready() && i < 1500; ++i) usleep(10000);
  kill(pid, sig);
  auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r == pid) {
      s.seconds = waited;
      s.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return s;
    }
    if (waited > 10.0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return s;
    }
    usleep(5000);
  }
}
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The autoplay log line of a won stage, read from the run's log while it plays.
bool WonAStage(const std::string& save) {
  const std::string log = ReadFile(save + "/turnstrike.log");
  return std::regex_search(log, std::regex("autoplay: stage [0-9]+ win"));
}
// A run of the program stopped by a signal: headless for ever, or autoplay of many stages.
struct SignalCase {
  const char* name;
  std::vector<std::string> args;
  int sig;
  bool autoplay() const { return args[0] == "--autoplay"; }
};
}  // namespace

TEST(CommandLine, SigintAndSigtermStopHeadlessAndAutoplayRunsCleanlyWithTheFinalSave) {
  const SignalCase cases[] = {
      {"headless, SIGTERM", {"--headless", "--frames", "100000000"}, SIGTERM},
      {"headless, SIGINT", {"--headless", "--frames", "100000000"}, SIGINT},
      {"autoplay, SIGTERM", {"--autoplay", "--stages", "1-500"}, SIGTERM},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string save = TempDir(std::string("signal") + std::to_string(c.sig) + c.args[0]);
    auto args = c.args;
    args.insert(args.end(), {"--save-dir", save, "--seed", "5"});
    // An autoplay run may end on its own within a second (three losses in a row at a boss), so
    // it is stopped as soon as it has won its first stage rather than after a fixed wait.
    Stopped s = c.autoplay() ? RunThenSignal(args, 0.0, c.sig, [&] { return WonAStage(save); })
                         : RunThenSignal(args, 3.0, c.sig);
    EXPECT_EQ(s.code, 0);
    EXPECT_LT(s.seconds, 1.0) << "took " << s.seconds << " s to stop";
    std::printf("%s: stopped %.3f s after the signal, exit %d\n", c.name, s.seconds, s.code);
    const std::string log = ReadFile(save + "/turnstrike.log");
    EXPECT_NE(log.find("stopped by signal " + std::to_string(c.sig)), std::string::npos) << log.substr(0, 2000);
    // The settings database was closed cleanly and holds the record of this run.
    EXPECT_FALSE(std::filesystem::exists(save + "/settings.db-journal"));
    engine::SettingsStore store;
    ASSERT_TRUE(store.Open(save + "/settings.db"));
    const std::string record = store.GetString("data_user_key", "");
    EXPECT_NE(record.find("levelCampaginComplete"), std::string::npos) << record;
    if (c.autoplay()) {
      // The bot had won stages: their count and gold reached the store.
      std::smatch m;
      ASSERT_TRUE(std::regex_search(record, m, std::regex("\"levelCampaginComplete\":([0-9]+)")));
      EXPECT_GE(std::stoi(m[1]), 1) << record;
    }
  }
}

// The screen visit plays a save of its own: pointed at a folder holding someone's progress it
// refuses, and the progress stays as it was.
TEST(CommandLine, TheScreenVisitLeavesAPlayersSaveAlone) {
  std::string save = TempDir("shots_save"), shots = TempDir("shots_out");
  ASSERT_EQ(Turnstrike("--headless --frames 200 --seed 3 --save-dir " + save).code, 0);
  engine::SettingsStore before;
  ASSERT_TRUE(before.Open(save + "/settings.db"));
  const std::string record = before.GetString("data_user_key", "");
  before.Close();
  ASSERT_FALSE(record.empty());
  Result r = Turnstrike("--save-dir " + save + " --shots " + shots);
  EXPECT_EQ(r.code, 1) << r.out;
  engine::SettingsStore after;
  ASSERT_TRUE(after.Open(save + "/settings.db"));
  EXPECT_EQ(after.GetString("data_user_key", ""), record);
  const std::string log = ReadFile(save + "/turnstrike.log");
  EXPECT_NE(log.find("give --shots an empty --save-dir"), std::string::npos) << log.substr(0, 2000);
  std::filesystem::remove_all(save);
  std::filesystem::remove_all(shots);
}

// A run stopped by a signal still tells the telemetry server how long the session lasted.
TEST(CommandLine, ASignalStopSendsTheClosingGameSessionToTheServer) {
  const SignalCase cases[] = {
      {"headless, SIGTERM", {"--headless", "--frames", "100000000"}, SIGTERM},
      {"autoplay, SIGINT", {"--autoplay", "--stages", "1-500"}, SIGINT},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_net::NodeServer server;
    std::string save = TempDir(std::string("session") + std::to_string(c.sig) + c.args[0]);
    auto args = c.args;
    args.insert(args.end(), {"--save-dir", save, "--seed", "5", "--set", "serverAddress=" + server.Url()});
    Stopped s = RunThenSignal(args, c.autoplay() ? 0.0 : 1.0, c.sig, [&] {
      return !server.Events("init_session").empty() && (!c.autoplay() || WonAStage(save));
    });
    ASSERT_EQ(server.Events("init_session").size(), 1u) << "the run never opened its session";
    EXPECT_EQ(s.code, 0);
    // The server reads what the game wrote before its socket closed.
    for (int i = 0; i < 300 && server.Events("game_session").empty(); ++i) usleep(10000);
    auto sessions = server.Events("game_session");
    ASSERT_FALSE(sessions.empty()) << "no closing game_session reached the server";
    const auto& last = sessions.back()[0];
    EXPECT_GT(last.value("sessionTime", 0.0), 0.5) << last.dump();
    EXPECT_EQ(last.value("launchCount", 0), 1) << last.dump();
  }
}

// A start remembers data that passed its check (in the cache folder), so the next start with
// the same data skips parsing it all again; an edit the file's size and time do not show is
// still checked, and bad data still stops the game.
TEST(CommandLine, DataThatPassedIsRememberedAndAnyEditIsCheckedAgain) {
  namespace fs = std::filesystem;
  const std::string data = TempDir("datacopy"), cache = TempDir("cache");
  fs::copy(std::string(TS_SOURCE_DIR) + "/data", data, fs::copy_options::recursive);
  const char* oldCache = std::getenv("XDG_CACHE_HOME");
  const std::string keep = oldCache ? oldCache : "";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  int save = 0;
  auto run = [&] {
    return Turnstrike("--headless --frames 2 --data-dir " + data + " --save-dir " + TempDir("s" + std::to_string(save++)));
  };
  const fs::path stamp = fs::path(cache) / "turnstrike" / "validated-data";
  const fs::path hero = fs::path(data) / "ScritpableObject/Equipments/Gloves.json";
  std::string bytes;
  {
    std::ifstream in(hero, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto when = fs::last_write_time(hero);
  auto write = [&](const std::string& text) {
    std::ofstream(hero, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(hero, when);  // same size, same time: only the bytes tell
  };

  Result first = run();
  EXPECT_EQ(first.code, 0) << first.out;
  EXPECT_TRUE(fs::exists(stamp));
  EXPECT_EQ(run().code, 0);

  struct Case {
    const char* what;
    std::string from, to;
  } cases[] = {{"a range that is not positive", "\"rangeAttack\": 1.4", "\"rangeAttack\": 0.0"},
               {"broken JSON", "{\n  \"_note\"", "[\n  \"_note\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string edited = bytes;
    const auto at = edited.find(c.from);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, c.from.size(), c.to);
    ASSERT_EQ(edited.size(), bytes.size());
    write(edited);
    Result bad = run();
    EXPECT_EQ(bad.code, 1) << bad.out;
    EXPECT_NE(bad.out.find("the game data has problems"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("Gloves.json"), std::string::npos) << bad.out;
    write(bytes);
    EXPECT_EQ(run().code, 0);
  }
  if (oldCache) setenv("XDG_CACHE_HOME", keep.c_str(), 1);
  else unsetenv("XDG_CACHE_HOME");
  fs::remove_all(data);
  fs::remove_all(cache);
}

// The sound mixer library is loaded when the sound device opens, not with the program: where
// it cannot be loaded (here a broken file found first under its name) the game still starts,
// says why it is silent, and plays the same world.
TEST(CommandLine, WithoutTheSoundMixerTheGamePlaysTheSameWorldSilently) {
  const std::string libs = TempDir("nomixer_libs");
  std::filesystem::create_directories(libs);
  std::ofstream(libs + "/libSDL2_mixer-2.0.so.0") << "not a library";
  const char* oldPath = std::getenv("LD_LIBRARY_PATH");
  const std::string keep = oldPath ? oldPath : "";
  std::regex digest("world digest ([0-9a-f]{16})");
  std::string worlds[2];
  for (int broken = 0; broken < 2; ++broken) {
    SCOPED_TRACE(broken ? "broken mixer" : "mixer");
    if (broken) setenv("LD_LIBRARY_PATH", (libs + (keep.empty() ? "" : ":" + keep)).c_str(), 1);
    const std::string save = TempDir("nomixer" + std::to_string(broken));
    Result r = Turnstrike("--headless --frames 600 --seed 42 --save-dir " + save);
    if (oldPath) setenv("LD_LIBRARY_PATH", keep.c_str(), 1);
    else unsetenv("LD_LIBRARY_PATH");
    std::filesystem::remove_all(save);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("no sound mixer") != std::string::npos, broken == 1) << r.out;
    if (broken) EXPECT_NE(r.out.find("the game runs without sound"), std::string::npos) << r.out;
    else EXPECT_NE(r.out.find("audio: 44100 Hz"), std::string::npos) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, digest)) << r.out;
    worlds[broken] = m[1];
  }
  EXPECT_EQ(worlds[0], worlds[1]);
  std::filesystem::remove_all(libs);
}

// The log file: the last runs' logs survive a restart, the file rotates at its size cap, and a
// write the disk refuses is counted as an error while the program goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/Log.h"

namespace fs = std::filesystem;

namespace {
std::string Dir(const std::string& name) {
  auto d = fs::temp_directory_path() / ("ts_log_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d.string();
}
std::string Read(const std::string& f) {
  std::ifstream in(f);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(Log, EachStartKeepsThePreviousRunsAndTheFileRotatesAtItsCap) {
  std::string dir = Dir("rotate");
  std::string file = dir + "/turnstrike.log";
  for (int run = 1; run <= 5; ++run) {
    engine::log::Init(engine::log::Level::Info, file);
    engine::log::Infof("run {} started", run);
    engine::log::Error("flushed");  // errors flush at once
  }
  EXPECT_NE(Read(file).find("run 5 started"), std::string::npos);
  EXPECT_NE(Read(dir + "/turnstrike.1.log").find("run 4 started"), std::string::npos);
  EXPECT_NE(Read(dir + "/turnstrike.3.log").find("run 2 started"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir + "/turnstrike.4.log"));  // only kFilesKept earlier runs
  // One long run: the file never passes its cap by more than a line.
  std::string line(200, 'x');
  for (size_t written = 0; written < 2 * engine::log::kFileMaxBytes; written += line.size()) engine::log::Warn(line);
  for (const char* f : {"/turnstrike.log", "/turnstrike.1.log", "/turnstrike.2.log", "/turnstrike.3.log"})
    EXPECT_LE(fs::file_size(dir + f), engine::log::kFileMaxBytes + 512) << f;
  engine::log::Init(engine::log::Level::Info);
}

TEST(Log, AFileSizeLimitIsAWriteErrorNotTheEndOfTheProgram) {
  std::string dir = Dir("limit");
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);  // as the game does at start
    engine::log::Init(engine::log::Level::Info, dir + "/turnstrike.log");
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &lim);
    for (int i = 0; i < 200; ++i) engine::log::Errorf("line {} of a run that outgrows its limit", i);
    _exit(engine::log::WriteErrors() > 0 ? 0 : 3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "no write error was counted";
  EXPECT_LE(fs::file_size(dir + "/turnstrike.log"), 4096u);
}

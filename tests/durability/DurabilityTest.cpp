#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "SaveRecord.h"
#include "engine/io/SettingsStore.h"
#include "game/core/GameData.h"

namespace fs = std::filesystem;

namespace {
// Starts the child with its stdout on a pipe.
pid_t StartChild(const std::string& dir, int first, int& readFd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::string start = std::to_string(first);
    execl(SAVE_CHILD, SAVE_CHILD, dir.c_str(), start.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  readFd = fds[0];
  return pid;
}

// Blocks until the child reports its first save (or dies), so the kill lands in the save loop
// however slowly the child starts (a sanitizer build takes tens of milliseconds).
std::string FirstReport(int fd) {
  std::string got;
  char c;
  while (got.find('\n') == std::string::npos && read(fd, &c, 1) == 1) got += c;
  return got;
}

// The last number the child reported as saved; `all` holds what was already read.
int LastAcknowledged(int fd, std::string all) {
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
  close(fd);
  int last = -1;
  size_t end = all.rfind('\n');
  if (end == std::string::npos) return last;
  size_t start = all.rfind('\n', end - 1);
  size_t from = start == std::string::npos ? 0 : start + 1;
  last = std::stoi(all.substr(from, end - from));
  return last;
}
}  // namespace

TEST(Durability, KilledMidSaveAlwaysLeavesAWholeRecord) {
  std::string dir = (fs::temp_directory_path() / ("ts_durability_" + std::to_string(getpid()))).string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> killAfterUs(0, 20000);
  int next = 1, checked = 0;
  for (int round = 0; round < 40; ++round) {
    int fd = -1;
    pid_t pid = StartChild(dir, next, fd);
    ASSERT_GT(pid, 0);
    std::string first = FirstReport(fd);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    int acked = LastAcknowledged(fd, first);

    engine::SettingsStore store;
    ASSERT_TRUE(store.Open(dir + "/settings.db"));
    std::string text = store.GetString(GameData::DATA_USER_KEY);
    store.Close();
    if (text.empty()) {
      ASSERT_EQ(acked, -1) << "a save was acknowledged but nothing is stored";
      ASSERT_EQ(next, 1) << "an earlier round's record vanished";
      continue;
    }
    UserData loaded = UserData::FromJsonText(text);  // throws on a torn record
    int n = loaded.levelCampaginComplete;
    ASSERT_EQ(text, RecordNumber(n).ToJsonText()) << "round " << round;
    // The newest acknowledged record, or the one being written when the kill came.
    int newestSafe = acked >= 0 ? acked : next - 1;
    ASSERT_GE(n, newestSafe) << "a saved record was lost, round " << round;
    ASSERT_LE(n, newestSafe + 1) << "a record newer than the child could have written, round " << round;
    next = n + 1;
    ++checked;
  }
  EXPECT_GT(checked, 20);
  fs::remove_all(dir);
}

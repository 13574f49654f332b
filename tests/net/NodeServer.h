/*
 * Talks to a child process over two pipes, one JSON document per line in each direction. A reader
 * thread parses the child's output into a list guarded by a mutex, and the query methods work on
 * copies of that list. Construction blocks until a "listening" line has delivered the real port,
 * so Port() and Url() can be used at once. Stop ends the child first; that closes its end of the
 * output pipe, which lets the reader finish and be joined.
 */
#pragma once
// Starts the reference telemetry server (tools/telemetry-server) as a child `node` process on
// a free loopback port, reads its JSON lines and writes commands to it. Shared by the network
// and telemetry tests.
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_net {

class NodeServer {
 public:
  // extraArgs go to server.js; port 0 picks a free port.
  explicit NodeServer(int port = 0, std::vector<std::string> extraArgs = {}) { Start(port, std::move(extraArgs)); }
  ~NodeServer() { Stop(); }

  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/socket.io/"; }

  // The newline ends the command for the line-based reader on the other side. After Stop the
  // descriptor is -1 and the command is silently ignored.
  void Command(const nlohmann::ordered_json& cmd) {
    std::string line = cmd.dump() + "\n";
    if (toChild_ >= 0 && ::write(toChild_, line.data(), line.size()) < 0) throw std::runtime_error("write to node failed");
  }

  // Returns a copy, so callers can walk it without the lock while the reader thread keeps
  // appending.
  std::vector<nlohmann::ordered_json> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Received events named `event` (their argument lists), in arrival order.
  std::vector<nlohmann::ordered_json> Events(const std::string& event) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& l : Lines())
      if (l.value("type", "") == "event" && l.value("event", "") == event) out.push_back(l["args"]);
    return out;
  }
  std::vector<nlohmann::ordered_json> OfType(const std::string& type) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& l : Lines())
      if (l.value("type", "") == type) out.push_back(l);
    return out;
  }

  // May be called more than once, for example by a test and then by the destructor: each part is
  // checked and reset. The join comes last because the reader returns only at end of file.
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      // Keeps a second Stop from signalling a process id that the system may have given to someone
      // else.
      pid_ = -1;
    }
    if (toChild_ >= 0) ::close(toChild_);
    toChild_ = -1;
    if (reader_.joinable()) reader_.join();
  }

  static std::string ScriptPath() { return std::string(TS_SOURCE_DIR) + "/tools/telemetry-server/server.js"; }

 private:
  void Start(int port, std::vector<std::string> extraArgs) {
    std::string modules = std::string(TS_SOURCE_DIR) + "/tools/telemetry-server/node_modules/socket.io";
    // Without this check the child would simply exit and the constructor would sit out its full 15
    // s wait.
    if (!std::filesystem::exists(modules))
      throw std::runtime_error("tools/telemetry-server/node_modules is missing: run scripts/setup.sh");
    ::signal(SIGPIPE, SIG_IGN);  // a dead server must fail the test, not kill it
    // Everything the child needs is built before fork: only exec-safe calls after it.
    std::vector<std::string> args = {"node", ScriptPath(), "--port", std::to_string(port)};
    for (auto& a : extraArgs) args.push_back(a);
    // These pointers lead into the strings of args, so args must not change from here on. execvp
    // needs the closing null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2], out[2];
    // The flag closes the original pipe ends at exec, while the dup2 copies on 0 and 1 stay open.
    // A stray copy of the write end in another child would keep the reader from ever seeing end of
    // file.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::execvp("node", argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    int fromChild = out[0];
    // A read can end in the middle of a line, so the unfinished tail waits in pending. If a read
    // brings one full line and half of the next, the first is parsed and the half stays for the
    // next read.
    reader_ = std::thread([this, fromChild] {
      std::string pending;
      char buf[65536];
      for (;;) {
        ssize_t n = ::read(fromChild, buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, static_cast<std::size_t>(n));
        std::size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
          // With exceptions off, text that is not JSON gives a discarded value and is skipped.
          auto j = nlohmann::ordered_json::parse(pending.substr(0, nl), nullptr, false);
          pending.erase(0, nl + 1);
          if (j.is_discarded()) continue;
          std::lock_guard lock(mutex_);
          lines_.push_back(std::move(j));
          cv_.notify_all();
        }
      }
      ::close(fromChild);
    });
    // The predicate is also tested before the first wait, so a "listening" line that came in early
    // is not missed.
    std::unique_lock lock(mutex_);
    bool up = cv_.wait_for(lock, std::chrono::seconds(15), [&] {
      for (auto& l : lines_)
        if (l.value("type", "") == "listening") {
          port_ = l["port"].get<int>();
          return true;
        }
      return false;
    });
    if (!up) throw std::runtime_error("telemetry server did not start (is node installed?)");
  }

  pid_t pid_ = -1;
  int toChild_ = -1;
  int port_ = 0;
  std::thread reader_;
  // Mutable so that the const query methods can lock it.
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<nlohmann::ordered_json> lines_;
};

}  // namespace testing_net

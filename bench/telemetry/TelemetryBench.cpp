// Throughput of "log" events: our Socket.IO client against the official Node client, both
// sending to the same local reference server. Prints events per second and the ratio.
//   bench_telemetry [events=20000] [rounds=5]
// Each side gets a warm-up round, then `rounds` measured rounds, ours and Node's alternating;
// the medians are reported. A round ends when the server's answer to "log_stats" (sent after
// the last event) arrives, so every event has been received and handled by then.
// Beside the rates it prints the CPU time per event of each process over the measured rounds
// (the sum over its threads, from /proc/PID/task/*/schedstat): our client, the Node client, and
// the server during each side's rounds. On one core these sums decide the ratio.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/net/MainThread.h"
#include "engine/net/SocketIoClient.h"
#include "game/telemetry/JsonEncoder.h"
#include "game/telemetry/JsonFields.h"
#include "tests/net/NodeServer.h"
#include "tests/net/WaitUntil.h"

using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// CPU time the process has used so far, in seconds, summed over its live threads.
double CpuSeconds(pid_t pid) {
  std::uint64_t ns = 0;
  std::error_code ec;
  for (auto& t : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream f(t.path() / "schedstat");
    std::uint64_t run = 0;
    if (f >> run) ns += run;
  }
  return static_cast<double>(ns) * 1e-9;
}

// CPU of the client and the server over one side's measured rounds.
struct CpuUse {
  double client = 0, server = 0;
};

template <class Fn>
double Timed(pid_t client, pid_t server, CpuUse& use, Fn&& round) {
  double c0 = CpuSeconds(client), s0 = CpuSeconds(server);
  double rate = round();
  use.client += CpuSeconds(client) - c0;
  use.server += CpuSeconds(server) - s0;
  return rate;
}

// Our client: connected once, then one timed round of `count` events per call.
class OurClient {
 public:
  explicit OurClient(const std::string& url) : client_(url) {
    client_.SetEncoder(std::make_shared<Vantor::JsonEncoder>());
    client_.On("log_stats", [this](const engine::net::SocketIoClient::Args& a) {
      total_ = a.at(0).at("total").get<int64_t>();
      ++answers_;
    });
    bool up = false;
    client_.On(engine::net::SocketIoEvent::Connect, [&](const std::string&) { up = true; });
    client_.Open();
    if (!testing_net::WaitUntil([&] { return up; })) throw std::runtime_error("our client did not connect");
  }

  double Round(int count) {
    int64_t before = Stats();
    auto t0 = Clock::now();
    for (int i = 0; i < count; ++i) {
      // What ServerLogger.Log builds for each event.
      com::vantor::sdk::message::StringMap map;
      map["a"] = std::to_string(i);
      map["event"] = "bench";
      client_.Emit("log", {engine::FieldToJson(map)});
    }
    int64_t after = Stats();
    double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    if (after - before != count) throw std::runtime_error("server counted " + std::to_string(after - before));
    return count / secs;
  }

 private:
  int64_t Stats() {
    int want = answers_ + 1;
    client_.Emit("log_stats");
    if (!testing_net::WaitUntil([&] { return answers_ == want; }, std::chrono::seconds(60)))
      throw std::runtime_error("no log_stats answer");
    return total_;
  }

  engine::net::SocketIoClient client_;
  int64_t total_ = -1;
  int answers_ = 0;
};

// The Node client in a child process that stays connected; a line to it runs one round.
class NodeClient {
 public:
  NodeClient(const std::string& url, int count) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    const std::string script = std::string(TS_SOURCE_DIR) + "/bench/telemetry/node_client.js";
    const std::string n = std::to_string(count);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execlp("node", "node", script.c_str(), url.c_str(), n.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
    if (ReadLine() != "ready") throw std::runtime_error("the node client did not connect");
  }
  pid_t Pid() const { return pid_; }
  ~NodeClient() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  double Round() {
    std::fputs("go\n", to_);
    std::fflush(to_);
    std::string line = ReadLine();
    char* end = nullptr;
    double rate = std::strtod(line.c_str(), &end);
    if (line.empty() || end == line.c_str()) throw std::runtime_error("node client failed: " + line);
    return rate;
  }

 private:
  std::string ReadLine() {
    char buf[256];
    if (!std::fgets(buf, sizeof buf, from_)) return {};
    std::string s(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }

  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  int count = argc > 1 ? std::atoi(argv[1]) : 20000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (count <= 0 || rounds <= 0) {
    std::fprintf(stderr, "usage: bench_telemetry [events>0] [rounds>0]\n");
    return 2;
  }
  try {
    testing_net::NodeServer server(0, {"--quiet"});
    OurClient ourClient(server.Url());
    NodeClient nodeClient(server.Url(), count);
    // Rounds alternate, so both clients meet the server in the same state (its compiled code,
    // its garbage); round 0 of each warms up.
    std::vector<double> ours, node;
    CpuUse ourCpu, nodeCpu, warmUp;
    for (int r = 0; r <= rounds; ++r) {
      double a = Timed(getpid(), server.Pid(), r ? ourCpu : warmUp, [&] { return ourClient.Round(count); });
      double b = Timed(nodeClient.Pid(), server.Pid(), r ? nodeCpu : warmUp, [&] { return nodeClient.Round(); });
      if (r == 0) continue;
      ours.push_back(a);
      node.push_back(b);
    }
    const double perEvent = 1e6 / (static_cast<double>(count) * rounds);  // seconds -> us per event
    double a = Median(ours), b = Median(node);
    std::printf("telemetry: %d \"log\" events per round, median of %d alternating rounds after a warm-up\n", count,
                rounds);
    std::printf("  our client:           %10.0f events/s\n", a);
    std::printf("  node socket.io-client %10.0f events/s\n", b);
    std::printf("  ratio ours/node:      %10.2f\n", a / b);
    std::printf("  CPU per event, us:        client  server (during that client's rounds)\n");
    std::printf("    ours                  %8.2f %7.2f\n", ourCpu.client * perEvent, ourCpu.server * perEvent);
    std::printf("    node                  %8.2f %7.2f\n", nodeCpu.client * perEvent, nodeCpu.server * perEvent);
    double lowest = ours[0] / node[0];
    for (std::size_t i = 1; i < ours.size(); ++i) lowest = std::min(lowest, ours[i] / node[i]);
    std::printf("FIGURE %-44s %10.2f x   goal >= 1.5 x (medians of %d rounds; lowest pair of rounds %.2f x)\n",
                "telemetry: our client / Node client", a / b, rounds, lowest);
    std::printf("FIGURE %-44s %10.2f us  (Node client %.2f us; server %.2f / %.2f us in each side's rounds)\n",
                "  CPU per event: our client", ourCpu.client * perEvent, nodeCpu.client * perEvent,
                ourCpu.server * perEvent, nodeCpu.server * perEvent);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_telemetry: %s\n", e.what());
    return 1;
  }
  return 0;
}

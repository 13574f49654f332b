// Throughput of "log" events: our Socket.IO client against the official Node client, both
// sending to the same local reference server. Prints events per second and the ratio.
//   bench_telemetry [events=20000] [rounds=5]
// Each side gets a warm-up round, then `rounds` measured rounds; the median is reported. A
// round ends when the server's answer to "log_stats" (sent after the last event) arrives, so
// every event has been received and handled by then.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/net/MainThread.h"
#include "engine/net/SocketIoClient.h"
#include "game/telemetry/JsonEncoder.h"
#include "game/telemetry/JsonFields.h"
#include "tests/net/NodeServer.h"
#include "tests/net/WaitUntil.h"

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::vector<double> OurClient(const std::string& url, int count, int rounds) {
  engine::net::SocketIoClient client(url);
  client.SetEncoder(std::make_shared<Vantor::JsonEncoder>());
  int64_t total = -1;
  int answers = 0;
  client.On("log_stats", [&](const engine::net::SocketIoClient::Args& a) {
    total = a.at(0).at("total").get<int64_t>();
    ++answers;
  });
  bool up = false;
  client.On(engine::net::SocketIoEvent::Connect, [&](const std::string&) { up = true; });
  client.Open();
  if (!testing_net::WaitUntil([&] { return up; })) throw std::runtime_error("our client did not connect");

  auto stats = [&] {
    int want = answers + 1;
    client.Emit("log_stats");
    if (!testing_net::WaitUntil([&] { return answers == want; }, std::chrono::seconds(60)))
      throw std::runtime_error("no log_stats answer");
    return total;
  };
  std::vector<double> rates;
  for (int r = 0; r <= rounds; ++r) {
    int64_t before = stats();
    auto t0 = Clock::now();
    for (int i = 0; i < count; ++i) {
      // What ServerLogger.Log builds for each event.
      com::vantor::sdk::message::StringMap map;
      map["a"] = std::to_string(i);
      map["event"] = "bench";
      client.Emit("log", {engine::FieldToJson(map)});
    }
    int64_t after = stats();
    double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    if (after - before != count) throw std::runtime_error("server counted " + std::to_string(after - before));
    if (r > 0) rates.push_back(count / secs);  // round 0 warms up
  }
  return rates;
}

std::vector<double> NodeClient(const std::string& url, int count, int rounds) {
  std::string cmd = "node '" + std::string(TS_SOURCE_DIR) + "/bench/telemetry/node_client.js' '" + url + "' " +
                    std::to_string(count) + " " + std::to_string(rounds);
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run node");
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  if (pclose(p) != 0) throw std::runtime_error("node client failed: " + out);
  auto j = Json::parse(out);
  return j.at("rates").get<std::vector<double>>();
}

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
    auto ours = OurClient(server.Url(), count, rounds);
    auto node = NodeClient(server.Url(), count, rounds);
    double a = Median(ours), b = Median(node);
    std::printf("telemetry: %d \"log\" events per round, median of %d rounds after a warm-up\n", count, rounds);
    std::printf("  our client:           %10.0f events/s\n", a);
    std::printf("  node socket.io-client %10.0f events/s\n", b);
    std::printf("  ratio ours/node:      %10.2f\n", a / b);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_telemetry: %s\n", e.what());
    return 1;
  }
  return 0;
}

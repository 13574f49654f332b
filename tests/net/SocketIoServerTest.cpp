// The Socket.IO client against the real Node socket.io server.
#include "engine/net/SocketIoClient.h"
#include "tests/net/NodeServer.h"
#include "tests/net/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace engine::net;
using testing_net::NodeServer;
using testing_net::PumpFor;
using testing_net::WaitUntil;
using Json = nlohmann::ordered_json;

namespace {

// Takes the client through connecting, emitting, losing the link, closing and destruction, and
// compares what its handlers saw with what the server recorded. Handlers run on the test's own
// thread, inside WaitUntil and PumpFor, so Recorder can count in plain ints. FastRetry keeps retry
// delays between 50 and 200 ms, which lets reconnections finish well within the 10 s default wait
// and makes a pause of 300 or 400 ms long enough to show that no retry follows.
SocketIoOptions FastRetry(std::shared_ptr<QueryParams> query = nullptr) {
  SocketIoOptions o;
  o.reconnectionDelay = std::chrono::milliseconds(50);
  o.reconnectionDelayMax = std::chrono::milliseconds(200);
  o.query = std::move(query);
  return o;
}

// The handlers capture this, so a Recorder must stay at one address and outlive the last pump that
// can deliver to it. reasons mixes disconnect and error texts in order of arrival, which matters
// to checks on front() and back().
struct Recorder {
  int connects = 0, disconnects = 0, errors = 0, reconnects = 0;
  std::vector<std::string> reasons;
  std::vector<SocketIoClient::Args> received;
  // On adds to the handlers already there, so a test can attach a Recorder and still subscribe to
  // Connect itself.
  void Attach(SocketIoClient& c, const std::string& event) {
    c.On(SocketIoEvent::Connect, [this](const std::string&) { ++connects; });
    c.On(SocketIoEvent::Disconnect, [this](const std::string& r) { ++disconnects; reasons.push_back(r); });
    c.On(SocketIoEvent::Error, [this](const std::string& r) { ++errors; reasons.push_back(r); });
    c.On("reconnect", [this](const SocketIoClient::Args&) { ++reconnects; });
    c.On(event, [this](const SocketIoClient::Args& a) { received.push_back(a); });
  }
};

}  // namespace

TEST(SocketIoServer, ConnectsEmitsAndReceivesOnTheMainThread) {
  NodeServer server;
  auto query = std::make_shared<QueryParams>();
  query->Set("session", "previous id");
  SocketIoClient client(server.Url(), FastRetry(query));
  Recorder rec;
  rec.Attach(client, "init_session");
  std::thread::id handlerThread;
  client.On(SocketIoEvent::Connect, [&](const std::string&) { handlerThread = std::this_thread::get_id(); });
  client.Open();
  // The client's event and the server's record arrive by separate routes, so both must be waited
  // for before either is checked.
  ASSERT_TRUE(WaitUntil([&] { return rec.connects == 1 && !server.OfType("connect").empty(); }));
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  EXPECT_TRUE(client.Connected());
  EXPECT_FALSE(client.Id().empty());

  // The server sees our socket id and the extra query parameter, decoded.
  auto conns = server.OfType("connect");
  ASSERT_EQ(conns.size(), 1u);
  EXPECT_EQ(conns[0]["sid"], client.Id());
  EXPECT_EQ(conns[0]["query"]["session"], "previous id");

  Json cs;
  cs["accessToken"] = "abc";
  cs["properties"] = nullptr;
  client.Emit("init_session", {cs});
  ASSERT_TRUE(WaitUntil([&] { return rec.received.size() == 1 && !server.Events("init_session").empty(); }));
  ASSERT_EQ(rec.received[0].size(), 1u);
  EXPECT_EQ(rec.received[0][0]["accessToken"], "abc");
  EXPECT_EQ(rec.received[0][0]["userInfo"]["country"], "VN");
  auto got = server.Events("init_session");
  ASSERT_EQ(got.size(), 1u);
  // Compares the exact text: a null property dropped on the way would fail here. got[0][0] is the
  // first event's first argument.
  EXPECT_EQ(got[0][0].dump(), R"({"accessToken":"abc","properties":null})");
  EXPECT_EQ(rec.reconnects, 0);
  EXPECT_EQ(rec.errors, 0);
}

TEST(SocketIoServer, EmitsBeforeConnectAreSentOnceInOrder) {
  NodeServer server;
  SocketIoClient client(server.Url(), FastRetry());
  // The client is not open yet, so these wait in its send buffer.
  for (int i = 0; i < 5; ++i) client.Emit("log", {Json{{"i", i}}});
  Recorder rec;
  rec.Attach(client, "none");
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return server.Events("log").size() == 5; }));
  // The wait ends at the fifth event; a buffer sent twice would only show up afterwards.
  PumpFor(std::chrono::milliseconds(100));
  auto logs = server.Events("log");
  ASSERT_EQ(logs.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(logs[i][0]["i"], i);
}

TEST(SocketIoServer, TheSendBufferKeepsTheNewestWhenFull) {
  NodeServer server;
  SocketIoOptions o = FastRetry();
  o.maxBufferedPackets = 3;
  SocketIoClient client(server.Url(), o);
  // With room for 3 packets, emitting 3 pushes out 0 and emitting 4 pushes out 1, so 2, 3 and 4
  // remain.
  for (int i = 0; i < 5; ++i) client.Emit("log", {Json{{"i", i}}});
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return server.Events("log").size() == 3; }));
  PumpFor(std::chrono::milliseconds(100));
  auto logs = server.Events("log");
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0][0]["i"], 2);
  EXPECT_EQ(logs[2][0]["i"], 4);
}

TEST(SocketIoServer, ReconnectsToARestartedServerWithTheLiveQuery) {
  auto query = std::make_shared<QueryParams>();
  auto server = std::make_unique<NodeServer>();
  // The client keeps its first address, so the second server has to listen on this same port.
  int port = server->Port();
  SocketIoClient client(server->Url(), FastRetry(query));
  Recorder rec;
  rec.Attach(client, "none");
  // The owner updates the map on each connect, as the telemetry client does.
  client.On(SocketIoEvent::Connect, [&](const std::string&) { query->Set("session", client.Id()); });
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return rec.connects == 1; }));
  std::string firstId = client.Id();

  server.reset();
  ASSERT_TRUE(WaitUntil([&] { return rec.disconnects == 1; }));
  EXPECT_FALSE(client.Connected());
  PumpFor(std::chrono::milliseconds(300));  // a few failed attempts while it is down
  EXPECT_GT(rec.errors, 0);

  server = std::make_unique<NodeServer>(port);
  ASSERT_TRUE(WaitUntil([&] { return rec.connects == 2 && rec.reconnects == 1; }));
  EXPECT_TRUE(client.Connected());
  EXPECT_NE(client.Id(), firstId);
  ASSERT_TRUE(WaitUntil([&] { return !server->OfType("connect").empty(); }));
  auto conns = server->OfType("connect");
  ASSERT_EQ(conns.size(), 1u);
  // The second request was built before the second Connect handler ran, so it carries the id
  // stored by the first one. A query copied when the client was constructed would have no session
  // at all.
  EXPECT_EQ(conns[0]["query"]["session"], firstId);
}

TEST(SocketIoServer, ServerSideDisconnectIsRetriedAndCloseStopsEverything) {
  NodeServer server;
  SocketIoClient client(server.Url(), FastRetry());
  Recorder rec;
  rec.Attach(client, "none");
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return rec.connects == 1; }));
  server.Command({{"cmd", "disconnect"}});
  ASSERT_TRUE(WaitUntil([&] { return rec.connects == 2; }));
  EXPECT_EQ(rec.disconnects, 1);
  EXPECT_EQ(rec.reasons.front(), "io server disconnect");

  client.Close();
  ASSERT_TRUE(WaitUntil([&] { return rec.disconnects == 2; }));
  EXPECT_EQ(rec.reasons.back(), "io client disconnect");
  // Twice the longest retry delay, so a retry still pending after Close would have run.
  PumpFor(std::chrono::milliseconds(400));
  EXPECT_EQ(rec.connects, 2) << "no reconnection after Close";
  // One disconnect is the server's own and one comes from Close; the reason shows that the client
  // said goodbye in a packet instead of just dropping the link.
  ASSERT_TRUE(WaitUntil([&] { return server.OfType("disconnect").size() == 2; }));
  EXPECT_EQ(server.OfType("disconnect").back()["reason"], "client namespace disconnect");
}

TEST(SocketIoServer, HandlersCanBeRemovedAndAFailingHandlerDoesNotStopOthers) {
  NodeServer server;
  SocketIoClient client(server.Url(), FastRetry());
  int first = 0, second = 0;
  // On returns the id that Off takes. This handler is registered first and counts before it
  // throws, so second can reach 1 only if the exception is contained.
  int sub = client.On("game_session", [&](const SocketIoClient::Args&) {
    ++first;
    throw std::runtime_error("handler fault");
  });
  client.On("game_session", [&](const SocketIoClient::Args&) { ++second; });
  client.Open();
  client.Emit("game_session", {Json::object()});
  ASSERT_TRUE(WaitUntil([&] { return second == 1; }));
  EXPECT_EQ(first, 1);
  client.Off(sub);
  client.Emit("game_session", {Json::object()});
  // second reaching 2 proves the event was delivered, so an unchanged first shows that Off worked.
  ASSERT_TRUE(WaitUntil([&] { return second == 2; }));
  EXPECT_EQ(first, 1);
}

TEST(SocketIoServer, ThePluggedEncoderCarriesBothDirections) {
  // Wraps the standard encoder; marks what it sends so the server shows it was used.
  struct Marking : DefaultArgsEncoder {
    // Atomic so the counts hold whichever thread the client encodes and decodes on.
    std::atomic<int> encoded{0}, decoded{0};
    std::string Encode(const std::vector<nlohmann::ordered_json>& values) override {
      ++encoded;
      auto copy = values;
      copy.push_back("marked");
      return DefaultArgsEncoder::Encode(copy);
    }
    std::vector<nlohmann::ordered_json> Decode(std::string_view json) override {
      ++decoded;
      return DefaultArgsEncoder::Decode(json);
    }
  };
  NodeServer server;
  auto enc = std::make_shared<Marking>();
  SocketIoClient client(server.Url(), FastRetry());
  client.SetEncoder(enc);
  EXPECT_EQ(client.Encoder(), enc);
  int answers = 0;
  client.On("game_session", [&](const SocketIoClient::Args&) { ++answers; });
  client.Open();
  client.Emit("game_session", {Json::object()});
  ASSERT_TRUE(WaitUntil([&] { return answers == 1 && !server.Events("game_session").empty(); }));
  EXPECT_EQ(server.Events("game_session")[0].back(), "marked");
  EXPECT_EQ(enc->encoded, 1);
  EXPECT_GE(enc->decoded, 1);
}

TEST(SocketIoServer, PlainWsToARemoteHostIsRefused) {
  SocketIoClient client("ws://example.com:8888/socket.io/", FastRetry());
  std::vector<std::string> errors;
  client.On(SocketIoEvent::Error, [&](const std::string& r) { errors.push_back(r); });
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); }));
  // FastRetry would have tried again within this time, adding a second error.
  PumpFor(std::chrono::milliseconds(300));
  ASSERT_EQ(errors.size(), 1u) << "a refused address is not retried";
  EXPECT_NE(errors[0].find("wss://"), std::string::npos);
  EXPECT_FALSE(client.Connected());
}

TEST(SocketIoServer, DestroyedClientDeliversNothing) {
  NodeServer server;
  bool delivered = false;
  {
    SocketIoClient client(server.Url(), FastRetry());
    client.On(SocketIoEvent::Connect, [&](const std::string&) { delivered = true; });
    client.Open();
    // Wait without pumping, so the connect stays queued for the main thread.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // WaitUntil cannot be used here because it pumps, which would deliver the connect while the
    // client still exists.
    while (server.OfType("connect").empty() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_FALSE(delivered);
  // A disconnect record needs an earlier connect, so the test cannot pass on a client that never
  // got through.
  ASSERT_TRUE(WaitUntil([&] { return server.OfType("disconnect").size() == 1; })) << "destruction closes the link";
}

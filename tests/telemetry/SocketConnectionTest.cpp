// The connection layer's own rules: unknown classes, registration, shutdown.
#include "app/Boot.h"
#include "tests/telemetry/TelemetryFixture.h"

using namespace Vantor;
using testing_net::NodeServer;
using testing_net::PumpFor;
using testing_net::WaitUntil;

// A message type without EventIO.
struct UnnamedMessage {
  // An empty object is enough: the tests care about the name the message goes out under, not its
  // content.
  engine::Json ToJson() const { return engine::Json::object(); }
};

namespace {
// A receiver that records what it is given. Registering it takes the entries from EventHandlers
// and binds them to this object, so it has to be unregistered before it goes away if the logger
// keeps delivering.
struct Probe : IEventReceiver {
  std::vector<ConnectionEvents> seen;
  int sessions = 0;
  void OnConn(ConnectionEvents e) { seen.push_back(e); }
  void OnSession(const com::vantor::sdk::message::SCGameSession&) { ++sessions; }
  std::vector<EventHandlerEntry> EventHandlers() override {
    // One OnConnection entry covers all three connection kinds, while OnMessage takes its event
    // name from the message type.
    return {OnConnection(this, &Probe::OnConn), OnMessage(this, &Probe::OnSession)};
  }
};
}  // namespace

TEST_F(TelemetryTest, MessagesWithoutEventNameAreNotSent) {
  NodeServer server;
  auto* logger = MakeLogger(server.Url());
  ASSERT_TRUE(WaitUntil([&] { return logger->IsConnected(); }));
  UnnamedMessage m;
  // The name is looked up from the type. This one has none, so the message is logged under its
  // class name and dropped.
  logger->Send(&m);
  // A null message must be tolerated too, without being dereferenced.
  logger->Send(static_cast<UnnamedMessage*>(nullptr));
  EXPECT_TRUE(Logged("Emit unknown event: UnnamedMessage"));
  // An explicit name bypasses the lookup. It also serves as a marker: the dropped messages were
  // sent earlier, so they would have arrived before this one.
  logger->Send("custom", &m);
  ASSERT_TRUE(WaitUntil([&] { return server.Events("custom").size() == 1; }));
  PumpFor(std::chrono::milliseconds(100));
  auto events = server.OfType("event");
  for (auto& e : events) EXPECT_NE(e["event"], "UnnamedMessage");
}

TEST_F(TelemetryTest, RegisterBindsOnceAndUnRegisterUnbinds) {
  NodeServer server;
  // Connecting waits until the probe is registered; otherwise the Connected event could pass
  // before anyone listens.
  auto* logger = MakeLogger(server.Url(), /*autoConnect=*/false);
  Probe probe;
  logger->Register(&probe);
  logger->Register(&probe);  // already registered: nothing more
  // Bound twice there would be eight. Entries 0 to 2 are the connection kinds and carry no event
  // name; entry 3 is the message.
  ASSERT_EQ(logger->callbacks[&probe].size(), 4u) << "three connection kinds and one event";
  EXPECT_TRUE(logger->callbacks[&probe][0].Event == std::nullopt);
  EXPECT_EQ(logger->callbacks[&probe][3].Event, "game_session");
  logger->Connect();
  ASSERT_TRUE(WaitUntil([&] { return !probe.seen.empty(); }));
  EXPECT_EQ(probe.seen[0], ConnectionEvents::Connected);
  logger->OnApplicationFocus(false);
  ASSERT_TRUE(WaitUntil([&] { return probe.sessions == 1; }));
  logger->UnRegister(&probe);
  EXPECT_EQ(logger->callbacks.count(&probe), 0u);
  // A second report is provoked so that an answer is due. The server's count shows it went out,
  // and the probe staying at 1 shows the answer no longer reaches it.
  logger->OnApplicationFocus(false);
  ASSERT_TRUE(WaitUntil([&] { return server.Events("game_session").size() == 2; }));
  PumpFor(std::chrono::milliseconds(150));
  EXPECT_EQ(probe.sessions, 1);
}

TEST_F(TelemetryTest, DestroyKeepsTheLinkUnlessQuitting) {
  NodeServer server;
  auto* kept = MakeLogger(server.Url());
  ASSERT_TRUE(WaitUntil([&] { return kept->IsConnected(); }));
  engine::GameObject::Destroy(kept->gameObject());
  // Gives the engine a frame to carry out the destruction before the link is checked.
  engine::Engine::Instance().Tick(0.016f);
  PumpFor(std::chrono::milliseconds(300));
  EXPECT_TRUE(server.OfType("disconnect").empty()) << "destroyed without quitting: still connected";

  auto* closing = MakeLogger(server.Url());
  ASSERT_TRUE(WaitUntil([&] { return closing->IsConnected(); }));
  // Has to come before Destroy, because quitting is what makes the destruction close the link. The
  // count of one below also shows that the first logger's link is still open.
  closing->OnApplicationQuit();
  engine::GameObject::Destroy(closing->gameObject());
  engine::Engine::Instance().Tick(0.016f);
  ASSERT_TRUE(WaitUntil([&] { return server.OfType("disconnect").size() == 1; }));
}

TEST_F(TelemetryTest, LogDropsWhatItCannotSend) {
  // Never connected, so whatever Log accepts stays in the offline list, where it can be counted.
  auto* logger = MakeLogger("ws://127.0.0.1:1/socket.io/", /*autoConnect=*/false);
  logger->Log("none", nullptr);
  logger->Log("empty", LogParams{});
  logger->Log("odd", LogParams{"a", 1, "b"});
  EXPECT_TRUE(logger->listEventLogOffline.empty());
  // Both pairs are dropped, one for its missing key and one for its missing value, yet the event
  // is cached without parameters. A list that is empty from the start, as above, drops the event.
  logger->Log("skip", LogParams{nullptr, 1, "b", nullptr});
  EXPECT_EQ(logger->listEventLogOffline.size(), 1u) << "pairs with a missing half are left out, the event stays";
  EXPECT_THROW(logger->Log("dup", LogParams{"a", 1, "a", 2}), std::invalid_argument);
  // The event name is written into the same object under this key, so a parameter may not use it.
  EXPECT_THROW(logger->Log("ev", LogParams{"event", "x"}), std::invalid_argument);
  EXPECT_EQ(logger->listEventLogOffline.size(), 1u) << "a failing call caches nothing";
  LogParams oddPairs{"a", 1, "b"};
  // Unlike Log, which drops an odd list quietly, UpdateProperty throws on it.
  EXPECT_THROW(logger->UpdateProperty(&oddPairs), std::out_of_range);
  logger->LogAdRevenue("max", 0.25, "USD", nullptr);
  ASSERT_EQ(logger->listEventLogOffline.size(), 2u);
  EXPECT_EQ(logger->listEventLogOffline[1].eventName, "ad_revenue");
}

// The version code is the second part. A third part is accepted after a leading 1 and refused
// after a leading 2, so 1.7.1 gives 7 while 2.7.1 fails.
TEST(ServerLoggerVersion, GetAppVersionTable) {
  struct Case {
    const char* version;
    int expected;  // -1: fails with the version error
  } cases[] = {{"1.7", 7}, {"2.7", 7}, {"1.7.1", 7}, {"2.7.1", -1}, {"1.12", 12}, {"1.0.0.3", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    if (c.expected >= 0) {
      EXPECT_EQ(ServerLogger::GetAppVersion(c.version), c.expected);
    } else {
      // Caught by hand because the message text is compared as well, exactly as the code spells
      // it.
      try {
        ServerLogger::GetAppVersion(c.version);
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Version Code format invalid. You murst use format: 1.1, 1.2, 1.3, ...");
      }
    }
  }
  for (const char* bad : {"1", "7", "", "1.x", "1..2", "3.x.1"}) EXPECT_THROW(ServerLogger::GetAppVersion(bad), std::invalid_argument) << bad;
}

TEST_F(TelemetryTest, TheFrameLoopDeliversNetworkEvents) {
  NodeServer server;
  AddNetworkPump();
  auto* logger = MakeLogger(server.Url());
  // Only frames run here, no explicit pump: the connection's deliveries ride on the loop.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The deadline turns a missing delivery into failed checks below instead of an endless loop.
  while (!RemotePref::Instance().AccessToken && std::chrono::steady_clock::now() < end) {
    engine::Engine::Instance().Tick(0.016f);
    // Ticks alone would spin through without leaving the network time to answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(logger->IsConnected());
  EXPECT_EQ(RemotePref::Instance().AccessToken, "tok1");
}

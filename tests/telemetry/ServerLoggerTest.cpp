// The telemetry client against the real reference server.
#include "game/services/AdjustManager.h"
#include "tests/telemetry/TelemetryFixture.h"

using namespace Vantor;
using testing_net::NodeServer;
using testing_net::PumpFor;
using testing_net::WaitUntil;
using Json = nlohmann::ordered_json;

namespace {
// Lists the keys in iteration order. Json is the ordered kind here, so this is the order in which
// the members arrived, and comparing the result checks the order as well as the names.
std::vector<std::string> Keys(const Json& j) {
  std::vector<std::string> out;
  for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}
}  // namespace

TEST_F(TelemetryTest, FirstLaunchOpensASessionAndStoresTheAnswer) {
  NodeServer server;
  auto* logger = MakeLogger(server.Url());
  // Set before Init, which leads to the appVersion checked next: 1.7 gives 7, the part after the
  // dot.
  engine::Application::version = "1.7";
  ServerLogger::Init();
  EXPECT_EQ(logger->appVersion, 7);
  // The launch is already counted when Init returns, before the server has answered, so the count
  // does not depend on a connection.
  EXPECT_EQ(RemotePref::Instance().LaunchCount, 1);

  // The server's own record of the event is read on another thread: wait for it too.
  ASSERT_TRUE(WaitUntil([&] {
    return RemotePref::Instance().AccessToken.has_value() && !server.Events("init_session").empty();
  }));
  auto sent = server.Events("init_session");
  // Stops the test here if the list is empty, since the next line indexes its first entry.
  ASSERT_EQ(sent.size(), 1u);
  const Json& cs = sent[0][0];
  EXPECT_EQ(Keys(cs), (std::vector<std::string>{"accessToken", "platform", "version", "timeZone", "advertId",
                                                "remoteConfigId", "launchCount", "packageName", "appId",
                                                "properties"}));
  EXPECT_TRUE(cs["accessToken"].is_null());
  EXPECT_EQ(cs["platform"], 4);
  EXPECT_EQ(cs["version"], 7);
  EXPECT_EQ(cs["launchCount"], 1);
  EXPECT_EQ(cs["appId"], 1);
  EXPECT_TRUE(cs["properties"].is_null());
  EXPECT_EQ(cs["advertId"], *AdjustManager::GetAdid()) << "the attribution service's advertising id";

  EXPECT_TRUE(logger->IsConnected());
  EXPECT_EQ(RemotePref::Instance().AccessToken, "tok1");
  ASSERT_TRUE(RemotePref::Instance().UserInfo);
  EXPECT_EQ(RemotePref::Instance().UserInfo->id, "u1");
  EXPECT_EQ(RemotePref::Instance().UserInfo->GetIntProperty("level", 0), 1);
  EXPECT_TRUE(Logged("OnInitSession: "));
  // The answer is logged, but the token in it is a credential and must not show up in any line,
  // whichever part of the client wrote it.
  for (auto& line : LogLines()) EXPECT_EQ(line.find("tok1"), std::string::npos) << "token in the log: " << line;

  // Saved encrypted: a new process reads the same record back.
  RemotePref::Forget();
  // The test itself does not call Save, so finding the token after Forget shows that handling the
  // answer stored it.
  EXPECT_EQ(RemotePref::Instance().AccessToken, "tok1");
  EXPECT_EQ(RemotePref::Instance().UserInfo->country, "VN");
}

TEST_F(TelemetryTest, LaterLaunchSendsTheStoredTokenAndCountAndTheSettings) {
  RemotePref::Instance().AccessToken = "stored";
  RemotePref::Instance().LaunchCount = 4;
  RemotePref::Instance().RemoteConfigId = 12;
  // Save has to come before Forget. Otherwise the three values would be lost with the dropped
  // instance and the session would go out like a first launch, with a null token and count 1.
  RemotePref::Instance().Save();
  RemotePref::Forget();
  NodeServer server;
  ServerLogger::advertIdProvider = [] { return std::optional<std::string>("ad-1"); };
  // Applied before the component exists, because a new logger takes its address, app id and
  // property names from these process-wide defaults.
  ServerLogger::ApplyDeploymentSettings(
      {{"serverAddress", server.Url()}, {"appId", "9"}, {"userProperties", "level, country"}});
  auto* go = engine::GameObject::Create("Telemetry");
  auto* logger = go->AddComponent<ServerLogger>();
  EXPECT_EQ(logger->serverAddress, server.Url());
  ASSERT_TRUE(WaitUntil([&] { return server.Events("init_session").size() == 1; }));
  const Json cs = server.Events("init_session")[0][0];
  EXPECT_EQ(cs["accessToken"], "stored");
  // The stored count of 4 plus this launch.
  EXPECT_EQ(cs["launchCount"], 5);
  EXPECT_EQ(cs["remoteConfigId"], 12);
  EXPECT_EQ(cs["appId"], 9);
  // The setting is split at the comma and the space before country is trimmed off.
  EXPECT_EQ(cs["properties"], Json::array({"level", "country"}));
  EXPECT_EQ(cs["advertId"], "ad-1");
}

TEST_F(TelemetryTest, DeploymentSettingsTable) {
  ServerLogger::ApplyDeploymentSettings({{"appId", "x7"}, {"userProperties", " , "}});
  EXPECT_EQ(ServerLogger::defaultAppId, 1) << "a bad appId keeps the previous value";
  EXPECT_TRUE(Logged("setting appId must be an integer"));
  // The text splits into two blank names. Both are dropped, and the result is an empty optional,
  // not an empty list, which would go out as [] instead of null.
  EXPECT_FALSE(ServerLogger::defaultUserProperties) << "no names is none (null on the wire)";
  ServerLogger::ApplyDeploymentSettings({{"appId", " 12 "}, {"userProperties", "a,b"}});
  EXPECT_EQ(ServerLogger::defaultAppId, 12);
  EXPECT_EQ(ServerLogger::defaultUserProperties, (std::vector<std::string>{"a", "b"}));
}

// Follows an event through the cache: being connected is not enough to send it. Losing focus
// reports the session, the answer brings the session id, and that id releases what was cached.
TEST_F(TelemetryTest, EventsWaitForTheFirstSessionIdAndGoOutOnce) {
  NodeServer server;
  auto* logger = MakeLogger(server.Url());
  ASSERT_TRUE(WaitUntil([&] { return RemotePref::Instance().AccessToken.has_value(); }));

  // The pair with the null value is left out and the number becomes text, so this event goes out
  // as a with "1", followed by the event name as the last member.
  logger->Log("x", LogParams{"a", 1, "b", nullptr});
  logger->Log("y", LogParams{"k", 2.5f});
  EXPECT_EQ(logger->listEventLogOffline.size(), 2u);
  // Gives an event sent too early the time to reach the server; checking at once would pass even
  // if it were on its way.
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(server.Events("log").empty());

  // Session time is summed from the frame steps, 0.25 + 0.25 = 0.5. Both steps are exact in
  // binary, so the report can be compared as text.
  engine::Engine::Instance().Tick(0.25f);
  engine::Engine::Instance().Tick(0.25f);
  logger->OnApplicationFocus(false);
  ASSERT_TRUE(WaitUntil([&] { return logger->sessionId.has_value(); }));
  EXPECT_EQ(logger->sessionId, "s1");
  ASSERT_TRUE(WaitUntil([&] { return !server.Events("game_session").empty(); }));
  auto sessions = server.Events("game_session");
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0][0].dump(), R"({"sessionTime":0.5,"launchCount":1,"sessionId":null,"actions":[]})");

  ASSERT_TRUE(WaitUntil([&] { return server.Events("log").size() == 2; }));
  EXPECT_TRUE(logger->listEventLogOffline.empty());
  // With the id known this one skips the cache. It must still arrive after x and y, which the
  // indexes below rely on.
  logger->Log("z", LogParams{"n", 3});
  ASSERT_TRUE(WaitUntil([&] { return server.Events("log").size() == 3; }));
  // The wait above ends at the third event, so a duplicate could still be under way. The extra
  // time lets it arrive and break the count.
  PumpFor(std::chrono::milliseconds(150));
  auto logs = server.Events("log");
  ASSERT_EQ(logs.size(), 3u) << "each cached event goes out exactly once";
  EXPECT_EQ(logs[0][0].dump(), R"({"a":"1","event":"x"})");
  EXPECT_EQ(logs[1][0].dump(), R"({"k":"2.5","event":"y"})");
  EXPECT_EQ(logs[2][0].dump(), R"({"n":"3","event":"z"})");

  // Pause sends another session report, now with the id and the actions.
  std::vector<int32_t> actions{7};
  // The actions are held for the next session report; nothing is sent until the pause below.
  logger->AddGameSession(&actions);
  logger->OnApplicationPause(true);
  ASSERT_TRUE(WaitUntil([&] { return server.Events("game_session").size() == 2; }));
  EXPECT_EQ(server.Events("game_session")[1][0]["sessionId"], "s1");
  EXPECT_EQ(server.Events("game_session")[1][0]["actions"], Json::array({7}));
}

TEST_F(TelemetryTest, AnEmptySessionIdKeepsTheCache) {
  NodeServer server;
  // Must reach the server before the first session report, as the answer to that report carries
  // the id.
  server.Command({{"cmd", "config"}, {"gameSessionId", ""}});
  auto* logger = MakeLogger(server.Url());
  ASSERT_TRUE(WaitUntil([&] { return logger->IsConnected(); }));
  logger->Log("x", LogParams{"a", "b"});
  logger->OnApplicationFocus(false);
  ASSERT_TRUE(WaitUntil([&] { return logger->sessionId.has_value(); }));
  // An empty id counts as received but not as usable: the optional has a value, yet x stays cached
  // and y joins it, which makes two.
  EXPECT_EQ(logger->sessionId, "");
  logger->Log("y", LogParams{"a", "c"});
  PumpFor(std::chrono::milliseconds(150));
  EXPECT_EQ(logger->listEventLogOffline.size(), 2u);
  EXPECT_TRUE(server.Events("log").empty());
}

TEST_F(TelemetryTest, ARestartedServerGetsANewSessionCarryingThePreviousSocketId) {
  auto server = std::make_unique<NodeServer>();
  int port = server->Port();
  auto* logger = MakeLogger(server->Url());
  ASSERT_TRUE(WaitUntil([&] { return logger->IsConnected() && !server->Events("init_session").empty(); }));
  // Copied now because the reconnect gives the socket another id, and the old one is needed for
  // the comparisons below.
  std::string firstId = logger->SocketManager()->Id();
  EXPECT_EQ(logger->headers->Get("session"), firstId);

  server.reset();
  ASSERT_TRUE(WaitUntil([&] { return !logger->IsConnected(); }));
  // The same port again, since the client keeps retrying the address it was given.
  server = std::make_unique<NodeServer>(port);
  ASSERT_TRUE(WaitUntil([&] { return logger->IsConnected() && !server->Events("init_session").empty(); }));
  PumpFor(std::chrono::milliseconds(200));
  ASSERT_FALSE(server->OfType("connect").empty());
  // The id stored in the headers after the first connection travels in the query of the next one,
  // which lets the server link the two.
  EXPECT_EQ(server->OfType("connect")[0]["query"]["session"], firstId);
  EXPECT_EQ(server->Events("init_session").size(), 1u) << "one session per connection";
  // The new id replaces the old one under the same key; headers must not grow with each reconnect.
  EXPECT_EQ(logger->headers->Size(), 1u);
  EXPECT_EQ(logger->headers->Get("session"), logger->SocketManager()->Id());
  EXPECT_NE(logger->SocketManager()->Id(), firstId);
}

// Connect works once per logger. A second call opens no second link while connected, and after
// Disconnect it does not bring the connection back either.
TEST_F(TelemetryTest, ASecondConnectDoesNothingEvenAfterADisconnect) {
  NodeServer server;
  auto* logger = MakeLogger(server.Url());
  ASSERT_TRUE(WaitUntil([&] { return logger->IsConnected() && !server.OfType("connect").empty(); }));
  logger->Connect();
  PumpFor(std::chrono::milliseconds(150));
  EXPECT_EQ(server.OfType("connect").size(), 1u);
  logger->Disconnect();
  ASSERT_TRUE(WaitUntil([&] { return !logger->IsConnected(); }));
  logger->Connect();
  PumpFor(std::chrono::milliseconds(300));
  EXPECT_EQ(server.OfType("connect").size(), 1u);
  EXPECT_FALSE(logger->IsConnected());
}

// Covers both sources of failure in a handler call, a malformed answer and a throwing listener.
// Each ends only its own call: the error is logged and later events are still delivered.
TEST_F(TelemetryTest, AnswersReachListenersAndBadOnesAreLoggedAndDropped) {
  NodeServer server;
  auto* logger = MakeLogger(server.Url());
  std::vector<com::vantor::sdk::message::SCLeaderBoard> boards;
  int rankUpdates = 0;
  logger->OnLeaderBoard.Add([&](const auto& sc) { boards.push_back(sc); });
  logger->OnUpdateRank.Add([&](const auto&) {
    // Counted before the throw, so the test can tell that the listener ran exactly once.
    ++rankUpdates;
    throw std::runtime_error("listener fault");
  });
  ASSERT_TRUE(WaitUntil([&] { return logger->IsConnected(); }));

  logger->GetLeaderBoard(3, 0, 10, std::vector<std::string>{"level"});
  ASSERT_TRUE(WaitUntil([&] { return boards.size() == 1 && !server.Events("leader_board").empty(); }));
  EXPECT_EQ(server.Events("leader_board")[0][0].dump(),
            R"({"leaderBoardId":3,"from":0,"to":10,"properties":["level"]})");
  EXPECT_EQ(boards[0].leaderBoardId, 3);
  ASSERT_TRUE(boards[0].userInfos);
  EXPECT_EQ(boards[0].userInfos->size(), 2u);
  EXPECT_TRUE(Logged("ReceiveLeaderBoard: {\"userInfos\":[{\"id\":\"u1\""));

  server.Command({{"cmd", "push"}, {"event", "leader_board"}, {"data", {{"userInfos", "not a list"}}}});
  server.Command({{"cmd", "push"}, {"event", "leader_board"}, {"data", nullptr}});
  // A valid message sent last as a marker. Events arrive in order on the one connection, so once
  // this one is logged the two malformed boards have been handled, and the unchanged board count
  // means something.
  server.Command({{"cmd", "push"}, {"event", "rank_notify"}, {"data", {{"rankBelowFrom", 1}, {"leaderBoardId", 2}}}});
  ASSERT_TRUE(WaitUntil([&] { return Logged("ReceiveRankNotify: "); }));
  EXPECT_EQ(boards.size(), 1u);
  EXPECT_TRUE(Logged("Socket event leader_board: member userInfos must be an array"));

  logger->FetchRank(2, std::string("u9"));  // answered with update_rank
  ASSERT_TRUE(WaitUntil([&] { return Logged("Socket event update_rank: listener fault"); }));
  EXPECT_EQ(rankUpdates, 1);
  // The success line is written after the listeners have run, so the exception leaves the handler
  // before reaching it.
  EXPECT_FALSE(Logged("ReceiveUpdateRank: ")) << "the failing listener ended that handler call";
  EXPECT_TRUE(logger->IsConnected()) << "bad answers do not cost the connection";
}

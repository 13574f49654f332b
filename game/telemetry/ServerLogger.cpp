#include "game/telemetry/ServerLogger.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <stdexcept>

#include "engine/io/Text.h"
#include "engine/scene/Application.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/services/AdjustManager.h"
#include "game/telemetry/RemotePref.h"

namespace Vantor {

using namespace com::vantor::sdk::message;

namespace {
using engine::Trim;
// A whole 32-bit integer, as the version code parts must be.
std::optional<int32_t> ParseInt(const std::string& text) { return engine::ParseInteger<int32_t>(Trim(text)); }
std::vector<std::string> SplitComma(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, ','))
    if (auto t = Trim(item); !t.empty()) out.push_back(t);
  return out;
}
}  // namespace

void ServerLogger::ApplyDeploymentSettings(const std::map<std::string, std::string>& settings) {
  if (auto it = settings.find("serverAddress"); it != settings.end()) {
    defaultServerAddress = it->second;
    if (it->second.empty()) engine::log::Warn("setting serverAddress is empty: no telemetry this run");
  }
  if (auto it = settings.find("appId"); it != settings.end()) {
    if (auto v = ParseInt(it->second)) defaultAppId = *v;
    else engine::log::Error("setting appId must be an integer, got \"" + it->second + "\"");
  }
  if (auto it = settings.find("userProperties"); it != settings.end()) {
    // No names means none, sent as null like the unset setting.
    auto names = SplitComma(it->second);
    if (names.empty()) defaultUserProperties.reset();
    else defaultUserProperties = std::move(names);
  }
}

ServerLogger::~ServerLogger() {
  if (Instance == this) Instance = nullptr;
}

void ServerLogger::ReadFields(const engine::Fields& fields) {
  SocketConnection::ReadFields(fields);
  appId = fields.Int("appId", appId);
  if (fields.Has("userProperties")) userProperties = fields.Strings("userProperties");
}

void ServerLogger::Awake() {
  SocketConnection::Awake();
  Instance = this;
  auto& pref = RemotePref::Instance();
  pref.LaunchCount += 1;
  pref.Save();
}

void ServerLogger::Update() { sessionTime += engine::Time::deltaTime; }

void ServerLogger::OnApplicationPause(bool paused) {
  if (paused) SendGameSession();
}

void ServerLogger::OnApplicationFocus(bool focused) {
  if (!focused) SendGameSession();
}

void ServerLogger::OnServerConnect() {
  SocketConnection::OnServerConnect();
  SendInitSession();
}

void ServerLogger::OnReconnect() {
  isConnected = true;
  if (SocketManager() && SocketManager()->Id() != initSessionSocket_) SendInitSession();
}

void ServerLogger::SendInitSession() {
  auto& pref = RemotePref::Instance();
  CSInitSession cs;
  cs.accessToken = pref.AccessToken;
  cs.platform = 4;
  cs.version = appVersion;
  cs.advertId = advertIdProvider ? advertIdProvider() : AdjustManager::GetAdid();
  cs.remoteConfigId = pref.RemoteConfigId;
  cs.launchCount = pref.LaunchCount;
  cs.appId = appId;
  cs.properties = userProperties;
  if (SocketManager()) initSessionSocket_ = SocketManager()->Id();
  Send(&cs);
}

void ServerLogger::SendGameSession() {
  CSGameSession cs;
  cs.sessionId = sessionId;
  cs.actions = sessionActions;
  cs.sessionTime = sessionTime;
  cs.launchCount = RemotePref::Instance().LaunchCount;
  Send(&cs);
}

void ServerLogger::OnInitSession(const SCInitSession& sc) {
  auto& pref = RemotePref::Instance();
  pref.AccessToken = sc.accessToken;
  pref.UserInfo = sc.userInfo;
  pref.Save();
  // The token is a credential: it goes to the preference store, not to the log.
  Json shown = sc.ToJson();
  if (!shown["accessToken"].is_null()) shown["accessToken"] = "***";
  engine::log::Debug("OnInitSession: " + shown.dump());
}

void ServerLogger::OnGameSession(const SCGameSession& sc) {
  engine::log::Debug("ServerLogger: OnGameSession, sessionId=" + sc.id.value_or(""));
  sessionId = sc.id;
  if (sessionId && !sessionId->empty()) {
    auto cached = std::move(listEventLogOffline);
    listEventLogOffline.clear();
    for (auto& e : cached) Log(e.eventName, &e.parameters);
  }
}

void ServerLogger::Log(const std::string& eventName, const LogParams* parameters) {
  if (!parameters || !SocketManager()) return;
  if (parameters->empty() || parameters->size() % 2 != 0) return;
  StringMap map;
  for (std::size_t i = 0; i + 1 < parameters->size(); i += 2) {
    auto key = (*parameters)[i].Text();
    auto value = (*parameters)[i + 1].Text();
    if (!key || !value) continue;
    if (map.find(*key) != map.end())
      throw std::invalid_argument("An item with the same key has already been added. Key: " + *key);
    map[*key] = *value;
  }
  if (map.find("event") != map.end())
    throw std::invalid_argument("An item with the same key has already been added. Key: event");
  map["event"] = eventName;
  if (sessionId && !sessionId->empty()) Send(Events::LOG, &map);
  else listEventLogOffline.emplace_back(eventName, *parameters);
}

void ServerLogger::LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                                const LogParams* otherParameters) {
  LogParams params{"source", source, "revenue", revenue, "currency", currencyCode};
  if (otherParameters) params.insert(params.end(), otherParameters->begin(), otherParameters->end());
  Log("ad_revenue", &params);
}

void ServerLogger::Init() {
  engine::log::Debug("Init ServerLogger");
  int32_t version = GetAppVersion();
  // Without a telemetry object in the scene there is nothing to set; the other services must
  // still start.
  if (!Instance) {
    engine::log::Warn("ServerLogger.Init: no telemetry client in the scene");
    return;
  }
  Instance->appVersion = version;
}

int32_t ServerLogger::GetAppVersion() { return GetAppVersion(engine::Application::version); }

int32_t ServerLogger::GetAppVersion(const std::string& version) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    auto dot = version.find('.', start);
    parts.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  auto second = [&]() -> int32_t {
    if (parts.size() < 2) throw std::invalid_argument("Version \"" + version + "\" has no second part");
    auto v = ParseInt(parts[1]);
    if (!v) throw std::invalid_argument("Version \"" + version + "\": \"" + parts[1] + "\" is not an integer");
    return *v;
  };
  if (parts.size() == 2) return second();
  auto first = ParseInt(parts[0]);
  if (!first) throw std::invalid_argument("Version \"" + version + "\": \"" + parts[0] + "\" is not an integer");
  if (*first != 1) throw std::invalid_argument("Version Code format invalid. You murst use format: 1.1, 1.2, 1.3, ...");
  return second();
}

void ServerLogger::AddGameSession(const std::vector<int32_t>* actions) {
  if (!actions) return;
  sessionActions.insert(sessionActions.end(), actions->begin(), actions->end());
}

void ServerLogger::UpdateProperty(const LogParams* keyValues) { UpdateProperty(std::nullopt, keyValues); }

void ServerLogger::UpdateProperty(const std::optional<std::vector<std::string>>& properties,
                                  const LogParams* keyValues) {
  if (!keyValues || keyValues->empty()) return;
  if (keyValues->size() % 2 != 0) throw std::out_of_range("UpdateProperty: keyValues must hold key, value pairs");
  CSUpdateProperty cs;
  for (std::size_t i = 0; i < keyValues->size(); i += 2) {
    auto key = (*keyValues)[i].Text();
    auto value = (*keyValues)[i + 1].Text();
    if (key && value) (*cs.keyValues)[*key] = *value;
  }
  cs.properties = properties;
  Send(&cs);
}

void ServerLogger::GetLeaderBoard(int32_t leaderBoardId, int32_t from, int32_t to,
                                  const std::optional<std::vector<std::string>>& properties) {
  CSLeaderBoard cs;
  cs.leaderBoardId = leaderBoardId;
  cs.from = from;
  cs.to = to;
  cs.properties = properties;
  Send(&cs);
}

void ServerLogger::GetMyRank(int32_t leaderBoardId, int32_t above, int32_t below,
                             const std::optional<std::vector<std::string>>& properties) {
  CSMyRank cs;
  cs.leaderBoardId = leaderBoardId;
  cs.above = above;
  cs.below = below;
  cs.properties = properties;
  Send(&cs);
}

void ServerLogger::FetchRank(int32_t leaderBoardId, const std::optional<std::string>& userId) {
  CSFetchRank cs;
  cs.leaderBoardId = leaderBoardId;
  cs.userId = userId;
  Send(&cs);
}

void ServerLogger::GetRangeBoard(int32_t leaderBoardId, double startScore, bool startScoreInclusive, double endScore,
                                 bool endScoreInclusive, int32_t offset, int32_t count,
                                 const std::optional<std::vector<std::string>>& properties) {
  CSRangeBoard cs;
  cs.leaderBoardId = leaderBoardId;
  cs.startScore = startScore;
  cs.startScoreInclusive = startScoreInclusive;
  cs.endScore = endScore;
  cs.endScoreInclusive = endScoreInclusive;
  cs.offset = offset;
  cs.count = count;
  cs.properties = properties;
  Send(&cs);
}

void ServerLogger::GetUserInfo(const std::optional<std::string>& userId,
                               const std::optional<std::vector<std::string>>& properties) {
  CSUserInfo cs;
  cs.userId = userId;
  cs.properties = properties;
  Send(&cs);
}

void ServerLogger::ReceiveLeaderBoard(const SCLeaderBoard& sc) {
  OnLeaderBoard.Invoke(sc);
  engine::log::Debug("ReceiveLeaderBoard: " + sc.ToJson().dump());
}
void ServerLogger::ReceiveMyRank(const SCMyRank& sc) {
  OnMyRank.Invoke(sc);
  engine::log::Debug("ReceiveMyRank: " + sc.ToJson().dump());
}
void ServerLogger::ReceiveRankNotify(const SCRankNotify& sc) {
  OnRankNotify.Invoke(sc);
  engine::log::Debug("ReceiveRankNotify: " + sc.ToJson().dump());
}
void ServerLogger::ReceiveUpdateRank(const SCUpdateRank& sc) {
  OnUpdateRank.Invoke(sc);
  engine::log::Debug("ReceiveUpdateRank: " + sc.ToJson().dump());
}
void ServerLogger::ReceiveRangeBoard(const SCRangeBoard& sc) {
  OnRangeBoard.Invoke(sc);
  engine::log::Debug("ReceiveRangeBoard: " + sc.ToJson().dump());
}
void ServerLogger::ReceiveUserInfo(const SCUserInfo& sc) {
  OnUserInfo.Invoke(sc);
  engine::log::Debug("ReceiveUserInfo: " + sc.ToJson().dump());
}

std::vector<EventHandlerEntry> ServerLogger::EventHandlers() {
  // The handler table: one entry per received message class.
  return {
      OnMessage(this, &ServerLogger::OnInitSession),
      OnMessage(this, &ServerLogger::OnGameSession),
      OnMessage(this, &ServerLogger::ReceiveLeaderBoard),
      OnMessage(this, &ServerLogger::ReceiveMyRank),
      OnMessage(this, &ServerLogger::ReceiveRangeBoard),
      OnMessage(this, &ServerLogger::ReceiveRankNotify),
      OnMessage(this, &ServerLogger::ReceiveUpdateRank),
      OnMessage(this, &ServerLogger::ReceiveUserInfo),
  };
}

}  // namespace Vantor

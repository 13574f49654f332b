#pragma once
// The game's client of the maker's telemetry and leaderboard server. Opens a session when the
// connection comes up ("init_session"), reports the play session when the application goes to
// the background ("game_session"), and forwards analytics events as "log" events, holding them
// back until the server has given a session id.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/services/ILogger.h"
#include "game/services/LogValue.h"
#include "game/telemetry/ClientMessages.h"
#include "game/telemetry/EventCache.h"
#include "game/telemetry/ServerMessages.h"
#include "game/telemetry/SocketConnection.h"

namespace Vantor {

// Listeners of one answer type.
template <class T>
class MessageEvent {
 public:
  void Add(std::function<void(const T&)> fn) { listeners_.push_back(std::move(fn)); }
  void Clear() { listeners_.clear(); }
  void Invoke(const T& msg) const {
    auto copy = listeners_;
    for (auto& fn : copy) fn(msg);
  }

 private:
  std::vector<std::function<void(const T&)>> listeners_;
};

class ServerLogger : public SocketConnection, public ILogger {
 public:
  static inline ServerLogger* Instance = nullptr;

  // Deployment settings: serverAddress, appId and userProperties (comma-separated names; empty
  // means none).
  // Applied to clients created afterwards; unknown keys are ignored, a bad appId is logged.
  static void ApplyDeploymentSettings(const std::map<std::string, std::string>& settings);
  static inline int32_t defaultAppId = 1;
  static inline std::optional<std::vector<std::string>> defaultUserProperties;
  // Where advertId comes from; unset means the attribution service's advertising id.
  static inline std::function<std::optional<std::string>()> advertIdProvider;

  std::vector<int32_t> sessionActions;
  float sessionTime = 0.f;
  std::optional<std::string> sessionId;
  int32_t appVersion = 1;
  int32_t appId = defaultAppId;
  std::optional<std::vector<std::string>> userProperties = defaultUserProperties;

  MessageEvent<com::vantor::sdk::message::SCLeaderBoard> OnLeaderBoard;
  MessageEvent<com::vantor::sdk::message::SCMyRank> OnMyRank;
  MessageEvent<com::vantor::sdk::message::SCRangeBoard> OnRangeBoard;
  MessageEvent<com::vantor::sdk::message::SCRankNotify> OnRankNotify;
  MessageEvent<com::vantor::sdk::message::SCUpdateRank> OnUpdateRank;
  MessageEvent<com::vantor::sdk::message::SCUserInfo> OnUserInfo;

  std::vector<EventCache> listEventLogOffline;

  ~ServerLogger() override;

  // Platform hooks.
  void Awake() override;
  void ReadFields(const engine::Fields& fields) override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  void OnServerConnect() override;
  void OnReconnect() override;

  // Analytics logger operations. `parameters` alternates keys and values.
  void Log(const std::string& eventName, const LogParams* parameters) override;
  void Log(const std::string& eventName, const LogParams& parameters) { Log(eventName, &parameters); }
  void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                    const LogParams* otherParameters) override;

  static void Init();
  // From engine::Application::version.
  static int32_t GetAppVersion();
  static int32_t GetAppVersion(const std::string& version);

  // Requests (nothing in the game issues them).
  void AddGameSession(const std::vector<int32_t>* actions);
  void UpdateProperty(const LogParams* keyValues);
  void UpdateProperty(const std::optional<std::vector<std::string>>& properties, const LogParams* keyValues);
  void GetLeaderBoard(int32_t leaderBoardId, int32_t from, int32_t to,
                      const std::optional<std::vector<std::string>>& properties);
  void GetMyRank(int32_t leaderBoardId, int32_t above, int32_t below,
                 const std::optional<std::vector<std::string>>& properties);
  void FetchRank(int32_t leaderBoardId, const std::optional<std::string>& userId);
  void GetRangeBoard(int32_t leaderBoardId, double startScore, bool startScoreInclusive, double endScore,
                     bool endScoreInclusive, int32_t offset, int32_t count,
                     const std::optional<std::vector<std::string>>& properties);
  void GetUserInfo(const std::optional<std::string>& userId, const std::optional<std::vector<std::string>>& properties);

  // Handlers of the server's messages.
  void OnInitSession(const com::vantor::sdk::message::SCInitSession& sc);
  void OnGameSession(const com::vantor::sdk::message::SCGameSession& sc);
  void ReceiveLeaderBoard(const com::vantor::sdk::message::SCLeaderBoard& sc);
  void ReceiveMyRank(const com::vantor::sdk::message::SCMyRank& sc);
  void ReceiveRangeBoard(const com::vantor::sdk::message::SCRangeBoard& sc);
  void ReceiveRankNotify(const com::vantor::sdk::message::SCRankNotify& sc);
  void ReceiveUpdateRank(const com::vantor::sdk::message::SCUpdateRank& sc);
  void ReceiveUserInfo(const com::vantor::sdk::message::SCUserInfo& sc);

  std::vector<EventHandlerEntry> EventHandlers() override;

 private:
  void SendInitSession();
  void SendGameSession();
  // Socket id the last "init_session" went out on: a reconnect that already opened its session
  // through the connect handler does not open a second one.
  std::string initSessionSocket_;
};

}  // namespace Vantor

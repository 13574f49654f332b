#pragma once
// Messages from the client to the telemetry server, each on its own event.
#include "game/telemetry/EventIO.h"
#include "game/telemetry/Events.h"
#include "game/telemetry/JsonFields.h"

namespace com::vantor::sdk::message {

class CSInitSession {
 public:
  static constexpr Vantor::EventIO eventIO{Events::INIT_SESSION};
  OptString accessToken;
  int32_t platform = 0;
  int32_t version = 0;
  OptString timeZone;
  OptString advertId;
  int32_t remoteConfigId = 0;
  int32_t launchCount = 0;
  OptString packageName;
  int32_t appId = 0;
  OptArray<std::string> properties;

  // Fills timeZone and packageName from the device and the application.
  CSInitSession();
  Json ToJson() const;
  void FromJson(const Json& j);
};

class CSGameSession {
 public:
  static constexpr Vantor::EventIO eventIO{Events::GAME_SESSION};
  float sessionTime = 0.f;
  int32_t launchCount = 0;
  OptString sessionId;
  OptArray<int32_t> actions;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class CSUpdateProperty {
 public:
  static constexpr Vantor::EventIO eventIO{Events::UPDATE_PROPERTY};
  std::optional<StringMap> keyValues = StringMap{};
  OptArray<std::string> properties;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class CSLeaderBoard {
 public:
  static constexpr Vantor::EventIO eventIO{Events::LEADER_BOARD};
  int32_t leaderBoardId = 0;
  int32_t from = 0;
  int32_t to = 0;
  OptArray<std::string> properties;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class CSMyRank {
 public:
  static constexpr Vantor::EventIO eventIO{Events::MY_RANK};
  int32_t leaderBoardId = 0;
  int32_t above = 0;
  int32_t below = 0;
  OptArray<std::string> properties;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class CSRangeBoard {
 public:
  static constexpr Vantor::EventIO eventIO{Events::RANGE_BOARD};
  int32_t leaderBoardId = 0;
  double startScore = 0;
  bool startScoreInclusive = false;
  double endScore = 0;
  bool endScoreInclusive = false;
  int32_t offset = 0;
  int32_t count = 0;
  OptArray<std::string> properties;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class CSFetchRank {
 public:
  static constexpr Vantor::EventIO eventIO{Events::FETCH_RANK};
  int32_t leaderBoardId = 0;
  OptString userId;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class CSUserInfo {
 public:
  static constexpr Vantor::EventIO eventIO{Events::USER_INFO};
  OptString userId;
  OptArray<std::string> properties;
  Json ToJson() const;
  void FromJson(const Json& j);
};

}  // namespace com::vantor::sdk::message

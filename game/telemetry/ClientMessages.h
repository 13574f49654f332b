#pragma once
// Messages from the client to the telemetry server, each on its own event.
#include "game/telemetry/EventIO.h"
#include "game/telemetry/Events.h"
#include "game/telemetry/JsonFields.h"

namespace com::vantor::sdk::message {

class CSInitSession : public fields::Message<CSInitSession> {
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
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("accessToken", m.accessToken);
    v("platform", m.platform);
    v("version", m.version);
    v("timeZone", m.timeZone);
    v("advertId", m.advertId);
    v("remoteConfigId", m.remoteConfigId);
    v("launchCount", m.launchCount);
    v("packageName", m.packageName);
    v("appId", m.appId);
    v("properties", m.properties);
  }
};

class CSGameSession : public fields::Message<CSGameSession> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::GAME_SESSION};
  float sessionTime = 0.f;
  int32_t launchCount = 0;
  OptString sessionId;
  OptArray<int32_t> actions;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("sessionTime", m.sessionTime);
    v("launchCount", m.launchCount);
    v("sessionId", m.sessionId);
    v("actions", m.actions);
  }
};

class CSUpdateProperty : public fields::Message<CSUpdateProperty> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::UPDATE_PROPERTY};
  std::optional<StringMap> keyValues = StringMap{};
  OptArray<std::string> properties;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("keyValues", m.keyValues);
    v("properties", m.properties);
  }
};

class CSLeaderBoard : public fields::Message<CSLeaderBoard> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::LEADER_BOARD};
  int32_t leaderBoardId = 0;
  int32_t from = 0;
  int32_t to = 0;
  OptArray<std::string> properties;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("leaderBoardId", m.leaderBoardId);
    v("from", m.from);
    v("to", m.to);
    v("properties", m.properties);
  }
};

class CSMyRank : public fields::Message<CSMyRank> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::MY_RANK};
  int32_t leaderBoardId = 0;
  int32_t above = 0;
  int32_t below = 0;
  OptArray<std::string> properties;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("leaderBoardId", m.leaderBoardId);
    v("above", m.above);
    v("below", m.below);
    v("properties", m.properties);
  }
};

class CSRangeBoard : public fields::Message<CSRangeBoard> {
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
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("leaderBoardId", m.leaderBoardId);
    v("startScore", m.startScore);
    v("startScoreInclusive", m.startScoreInclusive);
    v("endScore", m.endScore);
    v("endScoreInclusive", m.endScoreInclusive);
    v("offset", m.offset);
    v("count", m.count);
    v("properties", m.properties);
  }
};

class CSFetchRank : public fields::Message<CSFetchRank> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::FETCH_RANK};
  int32_t leaderBoardId = 0;
  OptString userId;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("leaderBoardId", m.leaderBoardId);
    v("userId", m.userId);
  }
};

class CSUserInfo : public fields::Message<CSUserInfo> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::USER_INFO};
  OptString userId;
  OptArray<std::string> properties;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("userId", m.userId);
    v("properties", m.properties);
  }
};

}  // namespace com::vantor::sdk::message

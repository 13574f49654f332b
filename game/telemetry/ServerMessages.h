#pragma once
// Messages from the telemetry server: session answers, leaderboards, ranks, user records.
#include "game/telemetry/EventIO.h"
#include "game/telemetry/Events.h"
#include "game/telemetry/JsonFields.h"
#include "game/telemetry/UserInfo.h"

namespace com::vantor::sdk::message {

class SCInitSession {
 public:
  static constexpr Vantor::EventIO eventIO{Events::INIT_SESSION};
  OptString accessToken;
  std::optional<UserInfo> userInfo;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class SCGameSession {
 public:
  static constexpr Vantor::EventIO eventIO{Events::GAME_SESSION};
  OptString id;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class SCLeaderBoard {
 public:
  static constexpr Vantor::EventIO eventIO{Events::LEADER_BOARD};
  OptArray<UserInfo> userInfos;
  int32_t leaderBoardId = 0;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class SCMyRank {
 public:
  static constexpr Vantor::EventIO eventIO{Events::MY_RANK};
  OptArray<UserInfo> userInfos;
  int32_t leaderBoardId = 0;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class SCRangeBoard {
 public:
  static constexpr Vantor::EventIO eventIO{Events::RANGE_BOARD};
  OptArray<UserInfo> userInfos;
  int32_t leaderBoardId = 0;
  int32_t offset = 0;
  int32_t count = 0;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class SCRankNotify {
 public:
  static constexpr Vantor::EventIO eventIO{Events::RANK_NOTIFY};
  int64_t rankBelowFrom = 0;
  int64_t rankBelowTo = 0;
  std::optional<UserInfo> below;
  std::optional<UserInfo> above;
  int64_t rankAboveFrom = 0;
  int64_t rankAboveTo = 0;
  int32_t leaderBoardId = 0;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class SCUpdateRank {
 public:
  static constexpr Vantor::EventIO eventIO{Events::UPDATE_RANK};
  OptString id;
  int64_t rank = 0;
  int64_t total = 0;
  int32_t leaderBoardId = 0;
  Json ToJson() const;
  void FromJson(const Json& j);
};

class SCUserInfo {
 public:
  static constexpr Vantor::EventIO eventIO{Events::USER_INFO};
  std::optional<UserInfo> userInfo;
  OptString userId;
  Json ToJson() const;
  void FromJson(const Json& j);
};

}  // namespace com::vantor::sdk::message

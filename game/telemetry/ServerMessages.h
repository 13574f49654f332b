/*
 * Each class ties an event to the JSON it carries: eventIO gives the event name, and Fields pairs
 * each JSON key with the member that holds its value. OnMessage in SocketConnection.h reads the
 * name when it binds a handler. On delivery it builds a default message, fills it through FromJson
 * from the first argument and passes it on by const reference. That message lives for the one
 * call, so a handler copies whatever it wants to keep.
 */
#pragma once
// Messages from the telemetry server: session answers, leaderboards, ranks, user records.
#include "game/telemetry/EventIO.h"
#include "game/telemetry/Events.h"
#include "game/telemetry/JsonFields.h"
#include "game/telemetry/UserInfo.h"

namespace com::vantor::sdk::message {

class SCInitSession : public fields::Message<SCInitSession> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::INIT_SESSION};
  OptString accessToken;
  std::optional<UserInfo> userInfo;
  // Self is deduced, so one list can take a const message as well as a mutable one. A new member
  // has no JSON key until it gets a line here.
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("accessToken", m.accessToken);
    v("userInfo", m.userInfo);
  }
};

class SCGameSession : public fields::Message<SCGameSession> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::GAME_SESSION};
  OptString id;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("id", m.id);
  }
};

class SCLeaderBoard : public fields::Message<SCLeaderBoard> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::LEADER_BOARD};
  OptArray<UserInfo> userInfos;
  int32_t leaderBoardId = 0;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("userInfos", m.userInfos);
    v("leaderBoardId", m.leaderBoardId);
  }
};

// Same members as SCLeaderBoard but a separate type, because OnMessage takes the event name from
// the parameter type.
class SCMyRank : public fields::Message<SCMyRank> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::MY_RANK};
  OptArray<UserInfo> userInfos;
  int32_t leaderBoardId = 0;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("userInfos", m.userInfos);
    v("leaderBoardId", m.leaderBoardId);
  }
};

class SCRangeBoard : public fields::Message<SCRangeBoard> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::RANGE_BOARD};
  OptArray<UserInfo> userInfos;
  int32_t leaderBoardId = 0;
  // Nothing here compares offset and count with the length of userInfos, so loop over the array's
  // own size.
  int32_t offset = 0;
  int32_t count = 0;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("userInfos", m.userInfos);
    v("leaderBoardId", m.leaderBoardId);
    v("offset", m.offset);
    v("count", m.count);
  }
};

class SCRankNotify : public fields::Message<SCRankNotify> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::RANK_NOTIFY};
  // 64 bits wide, while UserInfo::rank has 32: copying a value above 2147483647 into one would
  // lose it.
  int64_t rankBelowFrom = 0;
  int64_t rankBelowTo = 0;
  // Either neighbour may be empty, so test it before dereferencing.
  std::optional<UserInfo> below;
  std::optional<UserInfo> above;
  int64_t rankAboveFrom = 0;
  int64_t rankAboveTo = 0;
  int32_t leaderBoardId = 0;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("rankBelowFrom", m.rankBelowFrom);
    v("rankBelowTo", m.rankBelowTo);
    v("below", m.below);
    v("above", m.above);
    v("rankAboveFrom", m.rankAboveFrom);
    v("rankAboveTo", m.rankAboveTo);
    v("leaderBoardId", m.leaderBoardId);
  }
};

class SCUpdateRank : public fields::Message<SCUpdateRank> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::UPDATE_RANK};
  OptString id;
  int64_t rank = 0;
  int64_t total = 0;
  int32_t leaderBoardId = 0;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("id", m.id);
    v("rank", m.rank);
    v("total", m.total);
    v("leaderBoardId", m.leaderBoardId);
  }
};

class SCUserInfo : public fields::Message<SCUserInfo> {
 public:
  static constexpr Vantor::EventIO eventIO{Events::USER_INFO};
  std::optional<UserInfo> userInfo;
  OptString userId;
  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("userInfo", m.userInfo);
    v("userId", m.userId);
  }
};

}  // namespace com::vantor::sdk::message

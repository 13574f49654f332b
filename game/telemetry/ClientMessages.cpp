#include "game/telemetry/ClientMessages.h"

#include "game/telemetry/DeviceInfo.h"

namespace com::vantor::sdk::message {
using namespace fields;

CSInitSession::CSInitSession()
    : timeZone(Vantor::DeviceInfo::TimeZoneName()), packageName(Vantor::DeviceInfo::packageName) {}

Json CSInitSession::ToJson() const {
  Json j = Json::object();
  j["accessToken"] = Put(accessToken);
  j["platform"] = platform;
  j["version"] = version;
  j["timeZone"] = Put(timeZone);
  j["advertId"] = Put(advertId);
  j["remoteConfigId"] = remoteConfigId;
  j["launchCount"] = launchCount;
  j["packageName"] = Put(packageName);
  j["appId"] = appId;
  j["properties"] = Put(properties);
  return j;
}
void CSInitSession::FromJson(const Json& j) {
  RequireObject(j, "CSInitSession");
  Read(j, "accessToken", accessToken);
  Read(j, "platform", platform);
  Read(j, "version", version);
  Read(j, "timeZone", timeZone);
  Read(j, "advertId", advertId);
  Read(j, "remoteConfigId", remoteConfigId);
  Read(j, "launchCount", launchCount);
  Read(j, "packageName", packageName);
  Read(j, "appId", appId);
  Read(j, "properties", properties);
}

Json CSGameSession::ToJson() const {
  Json j = Json::object();
  j["sessionTime"] = PutFloat(sessionTime);
  j["launchCount"] = launchCount;
  j["sessionId"] = Put(sessionId);
  j["actions"] = Put(actions);
  return j;
}
void CSGameSession::FromJson(const Json& j) {
  RequireObject(j, "CSGameSession");
  Read(j, "sessionTime", sessionTime);
  Read(j, "launchCount", launchCount);
  Read(j, "sessionId", sessionId);
  Read(j, "actions", actions);
}

Json CSUpdateProperty::ToJson() const {
  Json j = Json::object();
  j["keyValues"] = Put(keyValues);
  j["properties"] = Put(properties);
  return j;
}
void CSUpdateProperty::FromJson(const Json& j) {
  RequireObject(j, "CSUpdateProperty");
  Read(j, "keyValues", keyValues);
  Read(j, "properties", properties);
}

Json CSLeaderBoard::ToJson() const {
  Json j = Json::object();
  j["leaderBoardId"] = leaderBoardId;
  j["from"] = from;
  j["to"] = to;
  j["properties"] = Put(properties);
  return j;
}
void CSLeaderBoard::FromJson(const Json& j) {
  RequireObject(j, "CSLeaderBoard");
  Read(j, "leaderBoardId", leaderBoardId);
  Read(j, "from", from);
  Read(j, "to", to);
  Read(j, "properties", properties);
}

Json CSMyRank::ToJson() const {
  Json j = Json::object();
  j["leaderBoardId"] = leaderBoardId;
  j["above"] = above;
  j["below"] = below;
  j["properties"] = Put(properties);
  return j;
}
void CSMyRank::FromJson(const Json& j) {
  RequireObject(j, "CSMyRank");
  Read(j, "leaderBoardId", leaderBoardId);
  Read(j, "above", above);
  Read(j, "below", below);
  Read(j, "properties", properties);
}

Json CSRangeBoard::ToJson() const {
  Json j = Json::object();
  j["leaderBoardId"] = leaderBoardId;
  j["startScore"] = startScore;
  j["startScoreInclusive"] = startScoreInclusive;
  j["endScore"] = endScore;
  j["endScoreInclusive"] = endScoreInclusive;
  j["offset"] = offset;
  j["count"] = count;
  j["properties"] = Put(properties);
  return j;
}
void CSRangeBoard::FromJson(const Json& j) {
  RequireObject(j, "CSRangeBoard");
  Read(j, "leaderBoardId", leaderBoardId);
  Read(j, "startScore", startScore);
  Read(j, "startScoreInclusive", startScoreInclusive);
  Read(j, "endScore", endScore);
  Read(j, "endScoreInclusive", endScoreInclusive);
  Read(j, "offset", offset);
  Read(j, "count", count);
  Read(j, "properties", properties);
}

Json CSFetchRank::ToJson() const {
  Json j = Json::object();
  j["leaderBoardId"] = leaderBoardId;
  j["userId"] = Put(userId);
  return j;
}
void CSFetchRank::FromJson(const Json& j) {
  RequireObject(j, "CSFetchRank");
  Read(j, "leaderBoardId", leaderBoardId);
  Read(j, "userId", userId);
}

Json CSUserInfo::ToJson() const {
  Json j = Json::object();
  j["userId"] = Put(userId);
  j["properties"] = Put(properties);
  return j;
}
void CSUserInfo::FromJson(const Json& j) {
  RequireObject(j, "CSUserInfo");
  Read(j, "userId", userId);
  Read(j, "properties", properties);
}

}  // namespace com::vantor::sdk::message

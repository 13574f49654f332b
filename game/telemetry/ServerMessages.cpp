#include "game/telemetry/ServerMessages.h"

namespace com::vantor::sdk::message {
using namespace fields;

Json SCInitSession::ToJson() const {
  Json j = Json::object();
  j["accessToken"] = Put(accessToken);
  j["userInfo"] = PutObject(userInfo);
  return j;
}
void SCInitSession::FromJson(const Json& j) {
  RequireObject(j, "SCInitSession");
  Read(j, "accessToken", accessToken);
  ReadObject(j, "userInfo", userInfo);
}

Json SCGameSession::ToJson() const {
  Json j = Json::object();
  j["id"] = Put(id);
  return j;
}
void SCGameSession::FromJson(const Json& j) {
  RequireObject(j, "SCGameSession");
  Read(j, "id", id);
}

Json SCLeaderBoard::ToJson() const {
  Json j = Json::object();
  j["userInfos"] = PutObjects(userInfos);
  j["leaderBoardId"] = leaderBoardId;
  return j;
}
void SCLeaderBoard::FromJson(const Json& j) {
  RequireObject(j, "SCLeaderBoard");
  ReadObjects(j, "userInfos", userInfos);
  Read(j, "leaderBoardId", leaderBoardId);
}

Json SCMyRank::ToJson() const {
  Json j = Json::object();
  j["userInfos"] = PutObjects(userInfos);
  j["leaderBoardId"] = leaderBoardId;
  return j;
}
void SCMyRank::FromJson(const Json& j) {
  RequireObject(j, "SCMyRank");
  ReadObjects(j, "userInfos", userInfos);
  Read(j, "leaderBoardId", leaderBoardId);
}

Json SCRangeBoard::ToJson() const {
  Json j = Json::object();
  j["userInfos"] = PutObjects(userInfos);
  j["leaderBoardId"] = leaderBoardId;
  j["offset"] = offset;
  j["count"] = count;
  return j;
}
void SCRangeBoard::FromJson(const Json& j) {
  RequireObject(j, "SCRangeBoard");
  ReadObjects(j, "userInfos", userInfos);
  Read(j, "leaderBoardId", leaderBoardId);
  Read(j, "offset", offset);
  Read(j, "count", count);
}

Json SCRankNotify::ToJson() const {
  Json j = Json::object();
  j["rankBelowFrom"] = rankBelowFrom;
  j["rankBelowTo"] = rankBelowTo;
  j["below"] = PutObject(below);
  j["above"] = PutObject(above);
  j["rankAboveFrom"] = rankAboveFrom;
  j["rankAboveTo"] = rankAboveTo;
  j["leaderBoardId"] = leaderBoardId;
  return j;
}
void SCRankNotify::FromJson(const Json& j) {
  RequireObject(j, "SCRankNotify");
  Read(j, "rankBelowFrom", rankBelowFrom);
  Read(j, "rankBelowTo", rankBelowTo);
  ReadObject(j, "below", below);
  ReadObject(j, "above", above);
  Read(j, "rankAboveFrom", rankAboveFrom);
  Read(j, "rankAboveTo", rankAboveTo);
  Read(j, "leaderBoardId", leaderBoardId);
}

Json SCUpdateRank::ToJson() const {
  Json j = Json::object();
  j["id"] = Put(id);
  j["rank"] = rank;
  j["total"] = total;
  j["leaderBoardId"] = leaderBoardId;
  return j;
}
void SCUpdateRank::FromJson(const Json& j) {
  RequireObject(j, "SCUpdateRank");
  Read(j, "id", id);
  Read(j, "rank", rank);
  Read(j, "total", total);
  Read(j, "leaderBoardId", leaderBoardId);
}

Json SCUserInfo::ToJson() const {
  Json j = Json::object();
  j["userInfo"] = PutObject(userInfo);
  j["userId"] = Put(userId);
  return j;
}
void SCUserInfo::FromJson(const Json& j) {
  RequireObject(j, "SCUserInfo");
  ReadObject(j, "userInfo", userInfo);
  Read(j, "userId", userId);
}

}  // namespace com::vantor::sdk::message

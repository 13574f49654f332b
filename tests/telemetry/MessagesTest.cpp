// Wire form of the telemetry messages and the typed reads of user properties.
#include <gtest/gtest.h>

#include "game/telemetry/ClientMessages.h"
#include "game/telemetry/ServerMessages.h"

using namespace com::vantor::sdk::message;

// Each message is dumped to text and compared character for character, so member order, the nulls
// of unset optionals and the zero defaults are all fixed here. Moving a field changes the text and
// fails the test, although the JSON would still mean the same.
TEST(Messages, ClientMessagesGoOutFieldByFieldInOrder) {
  CSInitSession init;
  init.timeZone = "Asia/Ho_Chi_Minh";
  init.packageName = "com.vantor.turnstrike";
  CSGameSession game;
  // A float has to go out in its short form. Widened to double, 12.1f would print as
  // 12.100000381469727 and not match the expected 12.1.
  game.sessionTime = 12.1f;
  game.actions = std::vector<int32_t>{3, 4};
  // The map is written through without being created first, so the constructor must leave it
  // present. Adding z before a shows that keys go out in insertion order; a sorted map would put a
  // first.
  CSUpdateProperty update;
  (*update.keyValues)["z"] = "1";
  (*update.keyValues)["a"] = "2";
  CSRangeBoard range;
  range.startScore = 1.5;
  range.endScoreInclusive = true;
  range.properties = std::vector<std::string>{"level"};
  struct Case {
    const char* event;
    Json json;
    const char* wire;
  } cases[] = {
      {CSInitSession::eventIO.Name, init.ToJson(),
       R"({"accessToken":null,"platform":0,"version":0,"timeZone":"Asia/Ho_Chi_Minh","advertId":null,"remoteConfigId":0,"launchCount":0,"packageName":"com.vantor.turnstrike","appId":0,"properties":null})"},
      {CSGameSession::eventIO.Name, game.ToJson(),
       R"({"sessionTime":12.1,"launchCount":0,"sessionId":null,"actions":[3,4]})"},
      {CSUpdateProperty::eventIO.Name, update.ToJson(), R"({"keyValues":{"z":"1","a":"2"},"properties":null})"},
      {CSLeaderBoard::eventIO.Name, CSLeaderBoard{}.ToJson(),
       R"({"leaderBoardId":0,"from":0,"to":0,"properties":null})"},
      {CSMyRank::eventIO.Name, CSMyRank{}.ToJson(), R"({"leaderBoardId":0,"above":0,"below":0,"properties":null})"},
      {CSRangeBoard::eventIO.Name, range.ToJson(),
       R"({"leaderBoardId":0,"startScore":1.5,"startScoreInclusive":false,"endScore":0.0,"endScoreInclusive":true,"offset":0,"count":0,"properties":["level"]})"},
      {CSFetchRank::eventIO.Name, CSFetchRank{}.ToJson(), R"({"leaderBoardId":0,"userId":null})"},
      {CSUserInfo::eventIO.Name, CSUserInfo{}.ToJson(), R"({"userId":null,"properties":null})"},
  };
  // Matched to the cases by index, while the loop runs to the size of cases. A new case therefore
  // needs its name at the same position here, or the loop reads past the end of this array.
  const char* events[] = {"init_session", "game_session", "update_property", "leader_board",
                          "my_rank",      "range_board",  "fetch_rank",      "user_info"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].event);
    EXPECT_STREQ(cases[i].event, events[i]);
    EXPECT_EQ(cases[i].json.dump(), cases[i].wire);
  }
}

TEST(Messages, ConstructorFillsTimeZoneAndPackage) {
  CSInitSession cs;
  ASSERT_TRUE(cs.timeZone);
  EXPECT_FALSE(cs.timeZone->empty());
  EXPECT_EQ(cs.packageName, "com.vantor.turnstrike");
}

// A missing member and a null one both leave a plain optional empty, as below and above show, and
// an unknown member such as extra is skipped without an error.
TEST(Messages, ServerMessagesReadWithDefaultsForMissingMembers) {
  SCInitSession init;
  init.FromJson(Json::parse(R"({"accessToken":"t","userInfo":{"id":"u1","rank":3,"country":"VN","properties":{"lv":"4","n":5}}})"));
  EXPECT_EQ(init.accessToken, "t");
  ASSERT_TRUE(init.userInfo);
  EXPECT_EQ(init.userInfo->rank, 3);
  EXPECT_EQ(init.userInfo->GetProperty("n", ""), "5") << "a number in a string map reads as its text";

  SCRankNotify notify;
  notify.FromJson(Json::parse(R"({"rankBelowFrom":5000000000,"above":null,"leaderBoardId":2,"extra":1})"));
  // 5000000000 is above the 32-bit limit of 2147483647, so the rank bounds have to be read and
  // kept as 64-bit values.
  EXPECT_EQ(notify.rankBelowFrom, 5000000000LL);
  EXPECT_FALSE(notify.above);
  EXPECT_FALSE(notify.below);
  EXPECT_EQ(notify.leaderBoardId, 2);

  SCLeaderBoard board;
  board.FromJson(Json::parse(R"({"userInfos":[{"id":"a"},{"id":"b","properties":null}]})"));
  ASSERT_TRUE(board.userInfos);
  ASSERT_EQ(board.userInfos->size(), 2u);
  // Missing and null differ for this map: user a has no properties member and keeps {}, user b has
  // an explicit null and loses the map. The round trip below writes them back as {} and null.
  EXPECT_TRUE((*board.userInfos)[0].properties) << "missing map keeps the constructor's empty map";
  EXPECT_FALSE((*board.userInfos)[1].properties);
  // Round trip keeps field order.
  EXPECT_EQ(board.ToJson().dump(),
            R"({"userInfos":[{"id":"a","rank":0,"country":null,"properties":{}},{"id":"b","rank":0,"country":null,"properties":null}],"leaderBoardId":0})");
}

TEST(Messages, WrongTypesAreRejected) {
  // The numeric cases guard against silent narrowing: 1.5 would become 1, and 4294967296 is 2^32,
  // which would wrap to 0 in 32 bits. The last three show that the checks reach into the list, its
  // elements and their maps.
  const char* bad[] = {R"([])", R"("text")", R"(null)", R"({"leaderBoardId":"x"})", R"({"leaderBoardId":1.5})",
                       R"({"leaderBoardId":4294967296})", R"({"userInfos":{}})", R"({"userInfos":[1]})",
                       R"({"userInfos":[{"properties":[]}]})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // A fresh message for each text, so nothing read from one case can influence the next.
    SCLeaderBoard sc;
    EXPECT_THROW(sc.FromJson(Json::parse(text)), MessageFormatError);
  }
}

TEST(Messages, TextMembersOfAnotherTypeAreRefusedNotConverted) {
  // "accessToken": 7 once replaced the stored token with "7".
  const char* bad[] = {R"({"accessToken": 7})", R"({"accessToken": true})", R"({"accessToken": {}})",
                       R"({"userInfo": {"id": 5}})", R"({"userInfo": {"country": false}})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    SCInitSession sc;
    EXPECT_THROW(sc.FromJson(Json::parse(text)), MessageFormatError);
  }
  // The strictness stops at the string map: level 3 is accepted inside properties, while a number
  // for accessToken or id is refused above.
  SCInitSession ok;
  ok.FromJson(Json::parse(R"({"accessToken": "tok", "userInfo": {"id": "u1", "properties": {"level": 3}}})"));
  EXPECT_EQ(ok.accessToken, "tok");
}

// The typed reads parse the stored text on demand and return the caller's default when the key is
// missing or the whole text does not parse. Thus 4x gives the default, not 4.
TEST(Messages, UserInfoPropertyReads) {
  UserInfo u;
  u.properties = StringMap{{"i", " 42 "}, {"neg", "-7"}, {"big", "3000000000"}, {"f", "1.5"},
                           {"t", "TRUE"}, {"fa", "false"}, {"junk", "4x"}, {"empty", ""}};
  EXPECT_EQ(u.GetIntProperty("i", -1), 42);
  EXPECT_EQ(u.GetIntProperty("neg", -1), -7);
  // 3000000000 is a valid number but does not fit an int, so the default comes back instead of a
  // wrapped value.
  EXPECT_EQ(u.GetIntProperty("big", -1), -1);
  EXPECT_EQ(u.GetIntProperty("junk", -1), -1);
  EXPECT_EQ(u.GetIntProperty("empty", -1), -1);
  EXPECT_EQ(u.GetIntProperty("missing", -1), -1);
  EXPECT_FLOAT_EQ(u.GetFloatProperty("f", 0.f), 1.5f);
  EXPECT_FLOAT_EQ(u.GetFloatProperty("junk", 9.f), 9.f);
  EXPECT_DOUBLE_EQ(u.GetDoubleProperty("i", 0.0), 42.0);
  EXPECT_TRUE(u.GetBooleanProperty("t", false));
  EXPECT_FALSE(u.GetBooleanProperty("fa", true));
  EXPECT_TRUE(u.GetBooleanProperty("i", true));
  // The surrounding spaces are ignored only by the numeric reads; the stored text itself stays
  // untouched.
  EXPECT_EQ(u.GetProperty("i", "d"), " 42 ");
  EXPECT_EQ(u.GetProperty("missing", "d"), "d");
  // With no map at all the reads must still fall back to the default and not dereference the empty
  // optional.
  u.properties.reset();
  EXPECT_EQ(u.GetIntProperty("i", 5), 5);
  EXPECT_EQ(u.GetProperty("i", "d"), "d");
}

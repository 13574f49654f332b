// Every message and the stored session record, filled the way the game and the server fill
// them, against the frames the previous writer produced (tests/telemetry/wire_frames.txt):
// the server and old stored sessions read these bytes, so they must not move.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/telemetry/ClientMessages.h"
#include "game/telemetry/RemotePref.h"
#include "game/telemetry/ServerMessages.h"

using namespace com::vantor::sdk::message;

namespace {

// Server answers are read from the server's text and written back (as the logs show them).
template <class T>
std::string Echo(const char* text) {
  // The text goes through the typed message and not just a JSON tree, so a change in either the
  // reader or the writer of T shows up in the frame.
  T m;
  m.FromJson(Json::parse(text));
  return m.ToJson().dump();
}

// Builds the frames in a fixed order. They are compared with the fixture by position, so a new
// frame needs its line at the same place there, and moving one shifts its neighbours.
std::vector<std::string> Frames() {
  std::vector<std::string> out;
  auto put = [&](const char* name, const std::string& wire) { out.push_back(std::string(name) + " " + wire); };

  CSInitSession init;
  init.accessToken = "tok-1";
  init.platform = 1;
  init.version = 10203;
  init.timeZone = "Europe/Paris";
  init.advertId = "ad-9";
  init.remoteConfigId = -4;
  init.launchCount = 2147483647;
  init.packageName = "com.vantor.turnstrike";
  init.appId = 77;
  init.properties = std::vector<std::string>{"level", "gold"};
  put("CSInitSession", init.ToJson().dump());
  // Floats whose text depends on how they are written: 0.1f widened to double is
  // 0.10000000149011612, so a change of precision or rounding in the writer would move the bytes.
  for (float t : {0.f, 0.1f, 12.1f, 59.99f, 3600.5f, 1e-3f, 123456.79f}) {
    CSGameSession game;
    game.sessionTime = t;
    game.launchCount = 3;
    game.sessionId = "s-1";
    game.actions = std::vector<int32_t>{};
    put("CSGameSession", game.ToJson().dump());
  }
  CSUpdateProperty update;
  (*update.keyValues)["level"] = "12";
  (*update.keyValues)["name"] = "é \"q\"";
  update.properties = std::vector<std::string>{};
  put("CSUpdateProperty", update.ToJson().dump());
  CSUpdateProperty unset;
  // Covers the map being absent, as opposed to the filled one above; a new message starts with a
  // map, which is why update could use it straight away.
  unset.keyValues.reset();
  put("CSUpdateProperty", unset.ToJson().dump());
  CSLeaderBoard board;
  board.leaderBoardId = 2;
  board.from = 1;
  board.to = 50;
  put("CSLeaderBoard", board.ToJson().dump());
  CSMyRank rank;
  rank.above = 5;
  rank.below = -5;
  rank.properties = std::vector<std::string>{"x"};
  put("CSMyRank", rank.ToJson().dump());
  CSRangeBoard range;
  range.startScore = 0.1;
  range.startScoreInclusive = true;
  range.endScore = 1e12;
  range.offset = 3;
  range.count = 10;
  put("CSRangeBoard", range.ToJson().dump());
  CSFetchRank fetch;
  fetch.userId = "u-3";
  put("CSFetchRank", fetch.ToJson().dump());
  put("CSUserInfo", CSUserInfo{}.ToJson().dump());

  // One user with a string, an integer, a fraction, a boolean and a null among its properties,
  // shared by two server answers.
  const char* user = R"({"id":"u1","rank":3,"country":"VN","properties":{"lv":"4","n":5,"f":1.25,"ok":true,"z":null}})";
  put("SCInitSession", Echo<SCInitSession>((std::string(R"({"accessToken":"t","userInfo":)") + user + "}").c_str()));
  put("SCInitSession", Echo<SCInitSession>(R"({})"));
  put("SCGameSession", Echo<SCGameSession>(R"({"id":"g-7","extra":[1,2]})"));
  // The first user has no properties key and the second has an explicit null. The next two answers
  // do the same for lists, one null and one empty.
  put("SCLeaderBoard", Echo<SCLeaderBoard>(R"({"userInfos":[{"id":"a"},{"id":"b","properties":null}],"leaderBoardId":4})"));
  put("SCMyRank", Echo<SCMyRank>(R"({"userInfos":null,"leaderBoardId":1})"));
  put("SCRangeBoard", Echo<SCRangeBoard>(R"({"userInfos":[],"offset":2,"count":9})"));
  // 5000000000 does not fit 32 bits, and 9223372036854775807 is the largest signed 64-bit value,
  // which a double would round up to 9223372036854775808.
  put("SCRankNotify", Echo<SCRankNotify>(
                          R"({"rankBelowFrom":5000000000,"rankBelowTo":-1,"below":{"id":"x"},"above":null,"rankAboveTo":9223372036854775807})"));
  put("SCUpdateRank", Echo<SCUpdateRank>(R"({"id":"r","rank":12,"total":3000000000,"leaderBoardId":6})"));
  put("SCUserInfo", Echo<SCUserInfo>((std::string(R"({"userInfo":)") + user + R"(,"userId":"u1"})").c_str()));

  Vantor::RemotePref pref;
  pref.AccessToken = "tok-1";
  pref.LaunchCount = 9;
  pref.UserInfo.emplace();
  pref.UserInfo->id = "u1";
  (*pref.UserInfo->properties)["lv"] = "4";
  pref.RemoteConfigId = 12;
  put("RemotePref", pref.ToJson().dump());
  // Reads back what was just written, so a key whose reader and writer disagree loses its value in
  // this second frame.
  Vantor::RemotePref back;
  back.FromJson(pref.ToJson());
  put("RemotePref", back.ToJson().dump());
  put("RemotePref", Vantor::RemotePref{}.ToJson().dump());
  return out;
}

}  // namespace

TEST(WireFrames, MessagesAndTheStoredSessionKeepTheirBytes) {
  const auto frames = Frames();
  // Prints before the fixture is opened, so the current frames can be seen even when that file is
  // absent or differs.
  if (std::getenv("TS_PRINT_FRAMES"))
    for (const auto& f : frames) std::printf("%s\n", f.c_str());
  std::ifstream in(TS_SOURCE_DIR "/tests/telemetry/wire_frames.txt");
  ASSERT_TRUE(in) << "missing fixture";
  std::vector<std::string> want;
  for (std::string line; std::getline(in, line);) want.push_back(line);
  // Stops the test on a count mismatch, because the loop below indexes want by the positions of
  // frames.
  ASSERT_EQ(frames.size(), want.size());
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], want[i]) << "frame " << i;
}

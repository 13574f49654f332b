// The stored user record against saves written by earlier builds (tests/core/saves/): they
// read without a problem and write back to the same bytes, so an update never rewrites a
// player's progress into something an older build or a support tool reads differently.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/core/UserData.h"

namespace {
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(UserRecordFormat, EarlierSavesReadAndWriteBackUnchanged) {
  // Bot runs of stages 1-3 and 18-21 (gold, levels, missions of the day, both dates), the
  // record a new player's first start stores, and the durability child's record 249 (an owned
  // skin, video progress, dates never set).
  for (const char* name : {"after-stages-1-3.json", "after-stages-18-21.json", "first-launch.json", "shop-progress.json"}) {
    SCOPED_TRACE(name);
    std::string text = ReadFile(std::string(TS_SOURCE_DIR "/tests/core/saves/") + name);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    ASSERT_FALSE(text.empty());
    std::vector<std::string> problems;
    UserData lenient = UserData::FromJsonKeepingWhatReads(UserData::ParseText(text), problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(UserData::FromJsonText(text).ToJsonText(), text);
    EXPECT_EQ(lenient.ToJsonText(), text);
  }
}

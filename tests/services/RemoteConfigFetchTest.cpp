/*
 * Fetches remote settings over real HTTP from a local server and checks what ends up in
 * RemoteConfig::CONFIG. Init starts the fetch, frames deliver its result on the main thread and
 * fetchDone marks the end, so a test must keep running frames while it waits. The cases cover
 * good, malformed, silent and absent sources; the typed getters are tested on a plain map with no
 * fetch.
 */
#include <chrono>

#include "LocalHttpServer.h"
#include "ServicesTestUtil.h"
#include "game/services/RemoteConfig.h"

using namespace Vantor;

namespace {
struct RemoteConfigFetchTest : ServicesTest {
  // Fetches from the server and runs frames until the fetch has finished.
  void FetchFrom(const std::string& url, int timeoutMs = 10000) {
    FirebaseManager::remoteConfigUrl = url;
    FirebaseManager::fetchTimeoutMs = timeoutMs;
    FirebaseManager::fetchDone = false;
    FirebaseManager::Init();
    // Up to 400 rounds with a 5 ms sleep give the real network at least 2 s, since simulated frame
    // time alone would pass too fast.
    for (int i = 0; i < 400 && !FirebaseManager::fetchDone; ++i) {
      Frames(1, 0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(FirebaseManager::fetchDone);
  }
};
}  // namespace

TEST_F(RemoteConfigFetchTest, OneKeyChangesOneFieldAndTheRestTakeDefaults) {
  RemoteConfig earlier;
  earlier.minLevelInGameInter = 9;  // a value from before, not a default
  RemoteConfig::CONFIG = earlier;
  LocalHttpServer server(R"({"timeBetweenShowInterstitial": "45", "notAField": "x"})");
  FetchFrom(server.url());
  EXPECT_FLOAT_EQ(RemoteConfig::CONFIG.timeBetweenShowInterstitial, 45.f);
  // Back to the default 4, not the earlier 9: a good fetch starts from a fresh record.
  EXPECT_EQ(RemoteConfig::CONFIG.minLevelInGameInter, 4);
  EXPECT_EQ(RemoteConfig::CONFIG.ToJson(), [] {
    RemoteConfig r;
    r.timeBetweenShowInterstitial = 45.f;
    return r.ToJson();
  }());
  EXPECT_TRUE(Logged("LoadRemoteConfig Complete: "));
}

TEST_F(RemoteConfigFetchTest, ABadNumberKeepsThePreviousRecord) {
  RemoteConfig earlier;
  earlier.maxTimeShowBonus = 12.f;
  RemoteConfig::CONFIG = earlier;
  // One bad value rejects the whole document: the valid enablePadSwipe beside it is not applied
  // either.
  LocalHttpServer server(R"({"minLevelToShowInterstitial": "three", "enablePadSwipe": "false"})");
  FetchFrom(server.url());
  EXPECT_FLOAT_EQ(RemoteConfig::CONFIG.maxTimeShowBonus, 12.f);
  EXPECT_TRUE(RemoteConfig::CONFIG.enablePadSwipe);
}

TEST_F(RemoteConfigFetchTest, ASilentServerGivesDefaultsAfterTheTimeOutWithoutBlockingFrames) {
  LocalHttpServer server("{}", /*answer=*/false);
  auto start = std::chrono::steady_clock::now();
  // FetchFrom is not used here, since each frame has to be timed on its own.
  FirebaseManager::remoteConfigUrl = server.url();
  FirebaseManager::fetchTimeoutMs = 1000;
  FirebaseManager::Init();
  double worstFrameMs = 0;
  while (!FirebaseManager::fetchDone && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    auto t0 = std::chrono::steady_clock::now();
    Frames(1, 0.016f);
    worstFrameMs = std::max(worstFrameMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(FirebaseManager::fetchDone);
  // The limit is a little under the 1 s time-out, so small timing differences do not fail the
  // test.
  EXPECT_GE(waited, 0.95);
  EXPECT_LT(worstFrameMs, 250.0);  // frames go on: nothing waits for the time-out
  EXPECT_EQ(RemoteConfig::CONFIG.ToJson(), RemoteConfig().ToJson());
}

TEST_F(RemoteConfigFetchTest, NoUrlKeepsTheDefaults) {
  FetchFrom("");
  EXPECT_EQ(RemoteConfig::CONFIG.ToJson(), RemoteConfig().ToJson());
  EXPECT_TRUE(RemoteConfig::CONFIG.enablePadSwipe);
  EXPECT_EQ(RemoteConfig::CONFIG.minLevelToShowInterstitial, 3);
}

TEST_F(RemoteConfigFetchTest, TypedGettersTakeOnlyWholeValues) {
  // Spaces around a number are allowed, so the first value gives 12, but trailing letters, a
  // fraction read as an integer, and nan all give the caller's fallback of -1.
  FirebaseManager::LoadRemoteConfig(std::map<std::string, std::string>{
      {"n", " 12 "}, {"partial", "12abc"}, {"fraction", "1.9"}, {"x", "0.25"}, {"nan", "nan"}, {"word", "soon"}});
  EXPECT_EQ(FirebaseManager::GetIntValueConfig("n", -1), 12);
  EXPECT_EQ(FirebaseManager::GetIntValueConfig("partial", -1), -1);
  EXPECT_EQ(FirebaseManager::GetIntValueConfig("fraction", -1), -1);
  EXPECT_EQ(FirebaseManager::GetIntValueConfig("missing", -1), -1);
  EXPECT_DOUBLE_EQ(FirebaseManager::GetFloatValueConfig("x", -1), 0.25);
  EXPECT_DOUBLE_EQ(FirebaseManager::GetFloatValueConfig("partial", -1), -1);
  EXPECT_DOUBLE_EQ(FirebaseManager::GetFloatValueConfig("nan", -1), -1);
  EXPECT_DOUBLE_EQ(FirebaseManager::GetFloatValueConfig("word", -1), -1);
}

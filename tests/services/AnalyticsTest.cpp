/*
 * Sends game events and ads through a full set of loggers and reads back the two log files left in
 * the save folder, one for analytics and one for attribution. Events pass through the VantorLogger
 * hub to the loggers on its object, while some ad states also cause events that bypass it. A
 * recording logger beside the real ones tells the two routes apart. The managers start in SetUp,
 * so both files already hold a first record when a test begins.
 */
#include "ServicesTestUtil.h"
#include "engine/scene/GameObject.h"
#include "game/services/AdjustLogger.h"
#include "game/services/FirebaseLogger.h"
#include "game/services/VantorLogger.h"

using namespace Vantor;
using engine::Json;

namespace {
// Records what reached it, as the telemetry client would receive it.
struct RecordingLogger : engine::Component, ILogger {
  std::vector<std::string> events;
  void Log(const std::string& name, const LogParams*) override { events.push_back(name); }
  // Revenue is ignored, so the events list holds only named events.
  void LogAdRevenue(const std::string&, double, const std::string&, const LogParams*) override {}
};

struct AnalyticsTest : ServicesTest {
  RecordingLogger* recorder = nullptr;
  // The base SetUp resets the configuration, so it must run before the tokens are set. The tokens
  // must be there before AdjustManager::Init, as attribution stays off without its settings.
  void SetUp() override {
    ServicesTest::SetUp();
    VantorConfig::Set("ADJUST_APP_TOKEN", "apptoken");
    VantorConfig::Set("ADJUST_EVENT_TOKEN_SHOW_INTERSTITIAL", "tok_si");
    VantorConfig::Set("ADJUST_EVENT_TOKEN_SHOW_REWARDED", "tok_sr");
    VantorConfig::Set("ADJUST_EVENT_TOKEN_COMPLETE_REWARDED", "tok_cr");
    // Loggers on one object, in this order, then the hub that collects them.
    auto* go = engine::GameObject::Create("VantorSdk");
    recorder = go->AddComponent<RecordingLogger>();
    go->AddComponent<FirebaseLogger>();
    auto* adjust = go->AddComponent<AdjustLogger>();
    adjust->eventToTokens["log_play"] = "tok_play";
    go->AddComponent<VantorLogger>();
    AdjustManager::Init();
    FirebaseManager::Init();
  }
  // Reduces the file to short names in file order, adding the state if there is one: log_ads with
  // state SHOW becomes log_ads:SHOW, while login stays login.
  std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> out;
    for (auto& r : Records("analytics.jsonl")) {
      std::string e = r["event"];
      if (r.contains("params") && r["params"].contains("state")) e += ":" + r["params"]["state"].get<std::string>();
      out.push_back(e);
    }
    return out;
  }
  // Gives the token for an event record and the kind for others, so a shown rewarded ad reads as
  // tok_sr and the first record as start.
  std::vector<std::string> AttributionTokens() {
    std::vector<std::string> out;
    for (auto& r : Records("attribution.jsonl"))
      out.push_back(r["kind"] == "event" ? r["token"].get<std::string>() : r["kind"].get<std::string>());
    return out;
  }
};
}  // namespace

TEST_F(AnalyticsTest, ReviveVideoWatchedToTheEndSendsTheWholeSequence) {
  VantorAdsSdk::InitAds();
  Frames(5);
  bool rewarded = false;
  VantorAdsSdk::ShowRewarded([&](bool ok) { rewarded = ok; }, 0, 12, "Game_UIRevive_BtnRevive");
  Frames(55);
  DesktopAdNetwork::Instance()->Close();
  ASSERT_TRUE(rewarded);
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"login", "log_ads:SHOW", "ad_show_rewarded", "log_ads:COMPLETE",
                                                         "ad_complete_rewarded"}));
  EXPECT_EQ(AttributionTokens(), (std::vector<std::string>{"start", "tok_sr", "ad_revenue", "tok_cr"}));
  // Index 1, because the login record is at 0.
  auto shown = Records("analytics.jsonl")[1]["params"];
  EXPECT_EQ(shown, (Json{{"level", 12}, {"mode", 0}, {"type", "REWARDED"}, {"state", "SHOW"},
                         {"placement", "Game_UIRevive_BtnRevive"}}));
  auto revenue = Records("attribution.jsonl")[2];
  EXPECT_EQ(revenue["currency"], "USD");
  EXPECT_EQ(revenue["source"], AdjustManager::kMediationSource);
  // Only the two log_ads events came through the hub; ad_show_rewarded and ad_complete_rewarded
  // went round it.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"log_ads", "log_ads"}));
}

TEST_F(AnalyticsTest, FailIsLoggedButSendsNothingDirect) {
  VantorSdk::LogAds(GameLoggerAdsType::REWARDED, 0, 5, GameLoggerAdsState::FAIL, "p");
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"login", "log_ads:FAIL"}));
  EXPECT_EQ(AttributionTokens(), (std::vector<std::string>{"start"}));
}

TEST_F(AnalyticsTest, PlayEventsAreTypedAndOnlyMappedEventsReachAttribution) {
  VantorSdk::LogPlay(0, 4, GameLoggerLevelPlayState::WIN);
  auto rec = Records("analytics.jsonl").back();
  EXPECT_TRUE(rec["params"]["level"].is_number_integer());
  EXPECT_TRUE(rec["params"]["mode"].is_number_integer());
  EXPECT_EQ(rec["params"]["state"], "WIN");
  auto att = Records("attribution.jsonl").back();
  EXPECT_EQ(att["token"], "tok_play");
  // Attribution carries parameters as strings, so level 4 arrives as text, while analytics keeps
  // it a number.
  EXPECT_EQ(att["callbackParameters"]["level"], "4");
  size_t before = Records("attribution.jsonl").size();
  LogParams p{"a", 1};
  VantorLogger::Instance->Log("unmapped_event", &p);
  EXPECT_EQ(Records("attribution.jsonl").size(), before);
}

TEST_F(AnalyticsTest, OddLengthParametersLogTheBareEvent) {
  // Three values cannot form name and value pairs, so the whole set is dropped, even the complete
  // level pair, and the event itself is kept.
  LogParams odd{"level", 3, "mode"};
  VantorLogger::Instance->Log("log_play", &odd);
  auto rec = Records("analytics.jsonl").back();
  EXPECT_EQ(rec["event"], "log_play");
  EXPECT_FALSE(rec.contains("params"));
  auto att = Records("attribution.jsonl").back();
  EXPECT_EQ(att["token"], "tok_play");
  EXPECT_FALSE(att.contains("callbackParameters"));
}

TEST_F(AnalyticsTest, NoHubMeansNothingIsLogged) {
  engine::GameObject::Destroy(VantorLogger::Instance->gameObject());
  Frames(1);
  // The login record is already in the file, so sizes are compared instead of expecting none.
  size_t before = Records("analytics.jsonl").size();
  VantorSdk::LogAds(GameLoggerAdsType::INTERSTITIAL, 0, 5, GameLoggerAdsState::SHOW, "p");
  EXPECT_EQ(Records("analytics.jsonl").size(), before);
}

TEST_F(AnalyticsTest, MissingAttributionSettingsLeaveAttributionOffNotTheGame) {
  // Undoes the fixture's tokens and start, so Init runs with no attribution settings.
  VantorConfig::ResetToDefaults();
  AdjustManager::ResetForTests();
  VantorSdk::Init();  // must not throw, and the ads still start
  EXPECT_FALSE(AdjustManager::started());
  EXPECT_TRUE(Logged("attribution is off"));
  EXPECT_NE(VantorAdsSdk::s_adsManager, nullptr);
  EXPECT_TRUE(FirebaseManager::firebaseInitialized);
}

/*
 * Drives the static ad facade against a simulated ad network: when an interstitial may show, what
 * a rewarded video reports, how failed loads are retried and what gets drawn. A typical test
 * starts the ads, runs frames until they have loaded, shows one and closes it through the network
 * object, as a player would. Frames advance simulated time by 0.1 s each, so frame counts stand
 * for seconds. The settings and the ads manager are static, so the base fixture resets them before
 * a test.
 */
#include "ServicesTestUtil.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/Time.h"
#include "game/services/AdsDesktop.h"
#include "game/services/RemoteConfig.h"
#include "game/services/VantorLogger.h"

using namespace Vantor;
namespace {
struct AdsFacadeTest : ServicesTest {
  // Ads started and one of each kind loaded.
  void StartAds() {
    VantorAdsSdk::InitAds();
    // Five frames are 0.5 s, enough for the 0.1 s start and the 0.1 s load that ServicesTest sets.
    Frames(5);
    ASSERT_TRUE(VantorAdsSdk::IsInterstitialReady());
    ASSERT_TRUE(VantorAdsSdk::IsRewardedReady());
  }
  DesktopAdNetwork* net() { return DesktopAdNetwork::Instance(); }
};
}  // namespace

TEST_F(AdsFacadeTest, IntervalGateIsOpenAtLaunchThenRefusesWithinTheInterval) {
  StartAds();
  int closed = 0;
  // Stage 3 is the lowest that the default settings let through.
  EXPECT_TRUE(VantorAdsSdk::ShowInterstitial([&] { ++closed; }, 0, 3, "Game_UIHome_BtnGift"));
  EXPECT_TRUE(net()->showing());
  EXPECT_FALSE(net()->CanClose());  // an interstitial can be closed after two seconds
  Frames(21);
  net()->Close();
  EXPECT_EQ(closed, 1);
  Frames(5);  // the next one loads
  lines.clear();
  // A refusal still runs the callback, taking the count from 1 to 2, so a caller that waits for it
  // can go on.
  EXPECT_FALSE(VantorAdsSdk::ShowInterstitial([&] { ++closed; }, 0, 3, "Game_UIHome_BtnGift"));
  EXPECT_EQ(closed, 2);  // called back at once
  EXPECT_TRUE(Logged("Interstitial not show: Time diff to last interstitial show time is not enough"));
}

TEST_F(AdsFacadeTest, LowStageIsRefusedWithTheLevelMessage) {
  StartAds();
  bool closed = false;
  // Stage 2 is one below the default minimum of 3, and no ad has been shown yet, so the interval
  // cannot be the cause.
  EXPECT_FALSE(VantorAdsSdk::ShowInterstitial([&] { closed = true; }, 0, 2, "Game_UIHome_BtnSetting"));
  EXPECT_TRUE(closed);
  EXPECT_TRUE(Logged("Interstitial not show: Level 2 not unlocked"));
  EXPECT_FALSE(net()->showing());
}

TEST_F(AdsFacadeTest, RewardedEarlyCloseFailsAndFullWatchCompletes) {
  VantorConfig::Set("ADJUST_APP_TOKEN", "app");
  VantorConfig::Set("ADJUST_EVENT_TOKEN_SHOW_INTERSTITIAL", "si");
  VantorConfig::Set("ADJUST_EVENT_TOKEN_SHOW_REWARDED", "sr");
  VantorConfig::Set("ADJUST_EVENT_TOKEN_COMPLETE_REWARDED", "cr");
  // The ad states are logged through this hub; without it the FAIL and COMPLETE lines would be
  // missing.
  auto* logger = engine::GameObject::Create("VantorSdk");
  logger->AddComponent<VantorLogger>();
  StartAds();
  std::vector<bool> results;
  VantorAdsSdk::ShowRewarded([&](bool ok) { results.push_back(ok); }, 0, 7, "Game_UIRevive_BtnRevive");
  Frames(10);  // 1 s of a 5 s video
  net()->Close();
  Frames(5);
  VantorAdsSdk::ShowRewarded([&](bool ok) { results.push_back(ok); }, 0, 7, "Game_UIRevive_BtnRevive");
  // 52 frames are 5.2 s, so this video passes its 5 s before it is closed.
  Frames(52);
  net()->Close();
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Logged("\"state\",\"FAIL\""));
  EXPECT_TRUE(Logged("\"state\",\"COMPLETE\""));
}

TEST_F(AdsFacadeTest, ClosingARewardedVideoPushesTheNextInterstitialBack) {
  StartAds();
  VantorAdsSdk::ShowRewarded([](bool) {}, 0, 5, "Game_UIMission_BtnRefresh");
  Frames(2);
  // Closed after 0.2 s: even a video that earned no reward restarts the interstitial interval.
  net()->Close();
  float closedAt = engine::Time::unscaledTime;
  Frames(5);
  EXPECT_FALSE(VantorAdsSdk::IsInterstitialOKToShow(5));
  // With the 5 frames above, this stops one frame short of the interval: for 45 s, 5 + 444 frames
  // reach 44.9 s, and the 2 frames below reach 45.1 s.
  Frames(static_cast<int>((RemoteConfig::CONFIG.timeBetweenShowInterstitial - 0.6f) * 10));
  EXPECT_LT(engine::Time::unscaledTime - closedAt, RemoteConfig::CONFIG.timeBetweenShowInterstitial);
  EXPECT_FALSE(VantorAdsSdk::IsInterstitialOKToShow(5));
  Frames(2);
  EXPECT_TRUE(VantorAdsSdk::IsInterstitialOKToShow(5));
}

TEST_F(AdsFacadeTest, FailedLoadsBackOffUpTo64SecondsOnRealTime) {
  DesktopAdNetwork::settings.failFirstLoads = 1000;
  VantorAdsSdk::InitAds();
  engine::Time::timeScale = 0.f;  // a paused game does not stop the retries
  std::vector<int> delays;
  // The first seven delays add up to 190 s, so the eighth failure falls well inside 3200 steps,
  // which are 320 s. The step limit ends the loop if the retries stop.
  for (int step = 0; step < 3200 && delays.size() < 8; ++step) {
    // Only lines added by this frame are scanned, so a failure is counted once.
    size_t before = lines.size();
    Frames(1);
    for (size_t i = before; i < lines.size(); ++i) {
      auto p = lines[i].find("interstitial failed to load with error code");
      if (p == std::string::npos) continue;
      auto r = lines[i].find("retrying in ");
      // The searched text is 12 characters long, so the number starts at r + 12.
      delays.push_back(std::stoi(lines[i].substr(r + 12)));
    }
  }
  engine::Time::timeScale = 1.f;
  EXPECT_EQ(delays, (std::vector<int>{2, 4, 8, 16, 32, 64, 64, 64}));
  EXPECT_FALSE(VantorAdsSdk::IsInterstitialReady());
  // Nothing ready: the caller is called back at once.
  bool got = true;
  // got starts as true, so false proves that the callback ran and refused the reward.
  VantorAdsSdk::ShowRewarded([&](bool ok) { got = ok; }, 0, 9, "Game_UIEndGame_BtnClaimX");
  EXPECT_FALSE(got);
}

TEST_F(AdsFacadeTest, NoBannerIdsMeansNoBanner) {
  StartAds();
  auto* ads = dynamic_cast<AdsDesktop*>(VantorAdsSdk::s_adsManager.get());
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(ads->hasTopBanner);
  EXPECT_FALSE(ads->hasBottomBanner);
  VantorAdsSdk::ShowBanner(0, 5, AdsBannerPosition::Bottom);
  EXPECT_EQ(ads->_bannerID, "");
  EXPECT_FALSE(net()->BannerVisible(""));
}

TEST_F(AdsFacadeTest, ConfiguredBannerShowsAtTheChosenEdge) {
  VantorConfig::Set("MAX_BANNER_BOTTOM_ID", "bottom-unit");
  StartAds();
  VantorAdsSdk::ShowBanner(0, 1, AdsBannerPosition::Bottom);
  EXPECT_TRUE(net()->BannerVisible("bottom-unit"));
  VantorAdsSdk::HideBanner();
  EXPECT_FALSE(net()->BannerVisible("bottom-unit"));
}

TEST_F(AdsFacadeTest, DebugAndNoneImplementationsAlwaysCallBack) {
  // InitAds goes by this name, so calling it again after a change swaps the manager in mid-test.
  VantorAdsSdk::implementation = "debug";
  VantorAdsSdk::InitAds();
  bool rewarded = false;
  VantorAdsSdk::ShowRewarded([&](bool ok) { rewarded = ok; }, 0, 1, "p");
  EXPECT_TRUE(rewarded);
  EXPECT_TRUE(Logged("Ads: Show reward called"));
  VantorAdsSdk::implementation = "none";
  VantorAdsSdk::InitAds();
  int calls = 0;
  // Each outcome adds its own amount: 1 for a refused reward, 10 for a granted one, 100 for an
  // interstitial callback. 101 means one refusal and one interstitial; a repeated callback would
  // change the sum.
  VantorAdsSdk::ShowRewarded([&](bool ok) { calls += ok ? 10 : 1; }, 0, 1, "p");
  VantorAdsSdk::ShowInterstitial([&] { calls += 100; }, 0, 9, "p");
  EXPECT_EQ(calls, 101);
}

TEST_F(AdsFacadeTest, TheGameStandsStillWhileAVideoPlays) {
  StartAds();
  float gameTime = engine::Time::time, uiTime = engine::Time::unscaledTime;
  bool rewarded = false;
  VantorAdsSdk::ShowRewarded([&](bool ok) { rewarded = ok; }, 0, 4, "Game_UIRevive_BtnRevive");
  // Both game clocks stay put, yet the reward is granted on closing, so watched time is counted
  // apart from engine::Time.
  Frames(60);  // six seconds of a five-second video
  EXPECT_FLOAT_EQ(engine::Time::time, gameTime);
  EXPECT_FLOAT_EQ(engine::Time::unscaledTime, uiTime);
  net()->Close();
  EXPECT_TRUE(rewarded);
  Frames(1);
  EXPECT_GT(engine::Time::unscaledTime, uiTime);  // the game runs again
}

TEST_F(AdsFacadeTest, AnAdThatFailsToDisplayStillCallsBackOnce) {
  StartAds();
  DesktopAdNetwork::settings.failDisplay = true;
  int closed = 0;
  std::vector<bool> rewards;
  // True means the show was accepted; the display failure does not change the return value, and
  // the caller still gets its callback.
  EXPECT_TRUE(VantorAdsSdk::ShowInterstitial([&] { ++closed; }, 0, 5, "Game_UIEndGame_BtnNo"));
  VantorAdsSdk::ShowRewarded([&](bool ok) { rewards.push_back(ok); }, 0, 5, "Game_UIEndGame_BtnClaimX");
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewards, std::vector<bool>{false});
  EXPECT_FALSE(net()->showing());
  DesktopAdNetwork::settings.failDisplay = false;
  Frames(5);  // reloaded after the failure
  EXPECT_TRUE(VantorAdsSdk::IsRewardedReady());
  // Checked again after the reload, so a late second callback would be caught.
  EXPECT_EQ(closed, 1);
}

// The card and the banner are in the frame's 2D layers whenever someone reads them, and gone
// once the ad is closed or the banner hidden.
TEST_F(AdsFacadeTest, TheCardAndTheBannerAreInTheFrameThatIsRead) {
  VantorConfig::Set("MAX_BANNER_BOTTOM_ID", "bottom-unit");
  StartAds();
  auto drawn = [](int order) {
    for (const auto& l : engine::render::Draw2D::layers())
      if (l.sortingOrder == order) return true;
    return false;
  };
  const int kBanner = 29000, kCard = 30000;
  VantorAdsSdk::ShowBanner(0, 1, AdsBannerPosition::Bottom);
  Frames(1);
  EXPECT_TRUE(drawn(kBanner));
  EXPECT_FALSE(drawn(kCard));
  VantorAdsSdk::ShowRewarded([](bool) {}, 0, 7, "Game_UIRevive_BtnRevive");
  Frames(2);
  EXPECT_TRUE(drawn(kCard));
  EXPECT_GT(engine::render::Draw2D::vertices().size(), 6u * 20);  // the card's texts
  net()->Close();
  VantorAdsSdk::HideBanner();
  Frames(1);
  EXPECT_FALSE(drawn(kCard));
  EXPECT_FALSE(drawn(kBanner));
}

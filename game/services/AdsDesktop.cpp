/*
 * Runs interstitials, rewarded videos and banners on DesktopAdNetwork. The constructor starts the
 * network, whose ready callback registers the listeners and loads the first ads. From then on
 * interstitials and rewarded videos each go round by themselves: load, show, close or fail to
 * display, load again, with growing pauses after failed loads. A show call keeps the caller's
 * callback in a member until the listener reports how the show ended.
 */
#include "game/services/AdsDesktop.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Log.h"
#include "engine/scene/Tween.h"
#include "game/services/AdjustManager.h"
#include "game/services/DesktopAdNetwork.h"
#include "game/services/VantorConfig.h"

namespace Vantor {
namespace {
const VantorConfigValues& Ids() { return VantorConfig::Current(); }
}  // namespace

// Doubles with each failure up to a ceiling: attempt 1 waits 2 s, attempt 3 waits 8 s, and from
// attempt 6 on it stays at 64 s.
float AdsDesktop::RetryDelay(int attempt) { return std::pow(2.f, static_cast<float>(std::min(6, attempt))); }

AdsDesktop::AdsDesktop() {
  // The banner flags are set before the network starts, because its ready callback leads to
  // InitializeBannerAds, which reads them.
  hasTopBanner = !Ids().MAX_BANNER_TOP_ID.empty();
  hasBottomBanner = !Ids().MAX_BANNER_BOTTOM_ID.empty();
  DesktopAdNetwork::Instance()->InitializeSdk(Ids().MAX_SDK_ID, [this] { OnSdkInitialized(); });
}

AdsDesktop::~AdsDesktop() {
  // The network outlives us: drop every callback that points back here.
  if (auto* net = DesktopAdNetwork::Existing()) {
    // The retry timers have the network as their target and capture this object, so they are
    // killed through the network.
    engine::Tweens::Kill(net);
    net->SetListener(AdKind::Interstitial, {});
    net->SetListener(AdKind::Rewarded, {});
    net->onBannerLoaded = nullptr;
  }
}

void AdsDesktop::OnSdkInitialized() {
  engine::log::Info("Ads: network initialised");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
}

void AdsDesktop::InitializeInterstitialAds() {
  AdUnitListener l;
  // A successful load starts the count afresh, so the next failure waits 2 s again.
  l.onLoaded = [this] { _interstitialRetryAttempt = 0; };
  l.onLoadFailed = [this](int code) {
    // Counted up before the delay is worked out, so the first failure waits 2 s and not 1 s.
    _interstitialRetryAttempt++;
    float delay = RetryDelay(_interstitialRetryAttempt);
    lastInterstitialRetryDelay = delay;
    engine::log::Infof("Ads: interstitial failed to load with error code {}, retrying in {} s", code, delay);
    // Keeps at most one interstitial retry pending.
    if (_tweenInterstitial) engine::Tweens::Kill(_tweenInterstitial);
    _tweenInterstitial =
        engine::Tweens::DelayedCall(DesktopAdNetwork::Instance(), delay, [this] { LoadInterstitial(); }, true).handle();
  };
  l.onDisplayFailed = [this](int code) {
    engine::log::Infof("Ads: interstitial failed to display with error code {}", code);
    // The caller waits for the close: an ad that never showed is closed at once.
    if (auto cb = std::move(_onInterstitialClosed)) cb();
    _onInterstitialClosed = nullptr;
    LoadInterstitial();
  };
  l.onHidden = [this] {
    if (auto cb = std::move(_onInterstitialClosed)) cb();
    _onInterstitialClosed = nullptr;
    LoadInterstitial();
  };
  l.onRevenuePaid = [](const AdInfo& info) { AdjustManager::LogAdRevenueMax(info); };
  // The listener goes in before the first load, so that the outcome of that load is heard.
  DesktopAdNetwork::Instance()->SetListener(AdKind::Interstitial, std::move(l));
  LoadInterstitial();
}

void AdsDesktop::InitializeRewardedAds() {
  AdUnitListener l;
  l.onLoaded = [this] { _rewardedRetryAttempt = 0; };
  l.onLoadFailed = [this](int code) {
    _rewardedRetryAttempt++;
    float delay = RetryDelay(_rewardedRetryAttempt);
    lastRewardedRetryDelay = delay;
    engine::log::Infof("Ads: rewarded video failed to load with error code {}, retrying in {} s", code, delay);
    if (_tweenRewardedVideo) engine::Tweens::Kill(_tweenRewardedVideo);
    _tweenRewardedVideo =
        engine::Tweens::DelayedCall(DesktopAdNetwork::Instance(), delay, [this] { LoadRewardedAd(); }, true).handle();
  };
  l.onDisplayFailed = [this](int code) {
    engine::log::Infof("Ads: rewarded video failed to display with error code {}", code);
    // Not shown, so not watched: the caller hears it at once rather than never.
    if (auto cb = std::move(_onRewardedClosed)) cb(false);
    _onRewardedClosed = nullptr;
    LoadRewardedAd();
  };
  l.onDisplayed = [] { engine::log::Info("Ads: rewarded video displayed"); };
  l.onClicked = [] { engine::log::Info("Ads: rewarded video clicked"); };
  // The reward is only noted here; the caller learns of it when the video is hidden, which relies
  // on the reward being reported first.
  l.onRewardReceived = [this] { _rewarded = true; };
  l.onHidden = [this] {
    if (auto cb = std::move(_onRewardedClosed)) cb(_rewarded);
    _onRewardedClosed = nullptr;
    LoadRewardedAd();
  };
  l.onRevenuePaid = [](const AdInfo& info) { AdjustManager::LogAdRevenueMax(info); };
  DesktopAdNetwork::Instance()->SetListener(AdKind::Rewarded, std::move(l));
  LoadRewardedAd();
}

void AdsDesktop::InitializeBannerAds() {
  auto* net = DesktopAdNetwork::Instance();
  // The member is read when a banner loads and not now, so a callback set after this point is
  // still called.
  net->onBannerLoaded = [this] {
    if (_onBannerLoaded) _onBannerLoaded();
  };
  if (hasBottomBanner) net->CreateBanner(Ids().MAX_BANNER_BOTTOM_ID, AdsBannerPosition::Bottom);
  if (hasTopBanner) net->CreateBanner(Ids().MAX_BANNER_TOP_ID, AdsBannerPosition::Top);
  // The bottom banner is the one shown until SetBannerPosition picks another.
  _bannerID = Ids().MAX_BANNER_BOTTOM_ID;
  net->HideBanner(Ids().MAX_BANNER_BOTTOM_ID);
  net->HideBanner(Ids().MAX_BANNER_TOP_ID);
}

void AdsDesktop::LoadInterstitial() { DesktopAdNetwork::Instance()->Load(AdKind::Interstitial, Ids().MAX_INTERSTITIAL_ID); }
void AdsDesktop::LoadRewardedAd() { DesktopAdNetwork::Instance()->Load(AdKind::Rewarded, Ids().MAX_REWARDED_ID); }

void AdsDesktop::ShowInterstitial(std::function<void()> onClosed) {
  // Stored before the show, since the network may report a failed display right away. A callback
  // still waiting from an earlier show is replaced.
  _onInterstitialClosed = std::move(onClosed);
  DesktopAdNetwork::Instance()->Show(AdKind::Interstitial, Ids().MAX_INTERSTITIAL_ID);
}

void AdsDesktop::ShowRewarded(std::function<void(bool)> onRewarded) {
  _onRewardedClosed = std::move(onRewarded);
  // Cleared for each show, so that a reward from an earlier video does not count for this one.
  _rewarded = false;
  DesktopAdNetwork::Instance()->Show(AdKind::Rewarded, Ids().MAX_REWARDED_ID);
}

// Only chooses which banner the next ShowBanner or HideBanner acts on. One already on screen stays
// there, so hide it before switching.
void AdsDesktop::SetBannerPosition(AdsBannerPosition position) {
  if (position == AdsBannerPosition::Top) _bannerID = Ids().MAX_BANNER_TOP_ID;
  else if (position == AdsBannerPosition::Bottom) _bannerID = Ids().MAX_BANNER_BOTTOM_ID;
}
void AdsDesktop::ShowBanner() { DesktopAdNetwork::Instance()->ShowBanner(_bannerID); }
void AdsDesktop::HideBanner() { DesktopAdNetwork::Instance()->HideBanner(_bannerID); }
bool AdsDesktop::IsRewardedReady() { return DesktopAdNetwork::Instance()->IsReady(AdKind::Rewarded); }
bool AdsDesktop::IsInterstitialReady() { return DesktopAdNetwork::Instance()->IsReady(AdKind::Interstitial); }

}  // namespace Vantor

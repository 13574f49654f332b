/*
 * Puts level and time gates in front of one ad backend, held in s_adsManager and chosen by
 * InitAds. A show that passes is logged as SHOW, then the backend gets a callback that notes the
 * answer for replays, calls the caller and restarts the wait before the next interstitial.
 * Readiness is asked through Answers::Ask, so a replay can follow its recording.
 */
#include "game/services/VantorAdsSdk.h"

#include "engine/io/Log.h"
#include "engine/replay/Session.h"
#include "engine/scene/Time.h"
#include "game/core/EventDispatcher.h"
#include "game/services/AdsDebug.h"
#include "game/services/AdsDesktop.h"
#include "game/services/RemoteConfig.h"
#include "game/services/VantorSdk.h"
#include "game/core/ReplayTags.h"

namespace Vantor {
namespace {
float Now() { return engine::Time::unscaledTime; }
using engine::replay::Answers;
}  // namespace

void VantorAdsSdk::InitAds() {
  // A set makeManager wins, and the implementation name is then ignored.
  if (makeManager) {
    s_adsManager = makeManager();
  } else if (implementation == "debug") {
    s_adsManager = std::make_unique<AdsDebug>();
  } else if (implementation == "none") {
    // With no manager the readiness lambdas give false and the banner calls do nothing.
    s_adsManager.reset();
  } else {
    if (implementation != "desktop")
      engine::log::Warnf("unknown ads implementation \"{}\", using the desktop network", implementation);
    s_adsManager = std::make_unique<AdsDesktop>();
  }
}

bool VantorAdsSdk::IsInterstitialOKToShow(int atLevel) {
  // Counted from the close of the last ad of either kind. With a 30 s gap and a close at 100, a
  // request at 120 is refused, while one at 130 passes because the comparison is strict.
  float elapsed = Now() - s_lastTimeShowInter;
  if (RemoteConfig::CONFIG.timeBetweenShowInterstitial > elapsed) {
    engine::log::Info("Interstitial not show: Time diff to last interstitial show time is not enough " +
                      fmt::format("{}", elapsed) + "s");
    return false;
  }
  if (atLevel >= RemoteConfig::CONFIG.minLevelToShowInterstitial) return true;
  engine::log::Info("Interstitial not show: Level " + std::to_string(atLevel) + " not unlocked");
  return false;
}

bool VantorAdsSdk::ShowInterstitial(std::function<void()> onClosed, int atMode, int atLevelt,
                                    const std::string& placement) {
  // The order matters: when a gate refuses, IsInterstitialReady is not called and no replay
  // question is asked.
  if (IsInterstitialOKToShow(atLevelt) && IsInterstitialReady()) {
    VantorSdk::LogAds(GameLoggerAdsType::INTERSTITIAL, atMode, atLevelt, GameLoggerAdsState::SHOW, placement);
    s_adsManager->ShowInterstitial([onClosed] {
      // A replay closes the ad where the recording did.
      Answers::Note(ReplayTag::kInterstitialClosed, 1);
      if (onClosed) onClosed();
      // The wait runs from the close, so a long ad does not use it up.
      s_lastTimeShowInter = Now();
    });
    return true;
  }
  // On refusal the callback runs before this function returns, so callers must be ready for it
  // during the call.
  if (onClosed) onClosed();
  return false;
}

void VantorAdsSdk::ShowRewarded(std::function<void(bool)> onReward, int atMode, int atLevelt,
                                const std::string& placement) {
  if (!IsRewardedReady()) {
    if (onReward) onReward(false);
    return;
  }
  VantorSdk::LogAds(GameLoggerAdsType::REWARDED, atMode, atLevelt, GameLoggerAdsState::SHOW, placement);
  // Captured by value, because placement is a reference that may be gone when the ad closes.
  s_adsManager->ShowRewarded([onReward, atMode, atLevelt, placement](bool s) {
    Answers::Note(ReplayTag::kRewardedClosed, s ? 1 : 0);
    VantorSdk::LogAds(GameLoggerAdsType::REWARDED, atMode, atLevelt,
                      s ? GameLoggerAdsState::COMPLETE : GameLoggerAdsState::FAIL, placement);
    // Missions count videos watched to their reward.
    if (s) {
      auto* bus = EventDispatcher::Instance();
      bus->PostEvent(EventID::WATCH_VIDEO, bus);
    }
    if (onReward) onReward(s);
    // A rewarded ad also delays the next interstitial, even when it earned no reward.
    s_lastTimeShowInter = Now();
  });
}

// Whether an ad is loaded depends on the network, not on the game: a replay is told.
bool VantorAdsSdk::IsRewardedReady() {
  return Answers::Ask(ReplayTag::kRewardedReady, [] { return s_adsManager && s_adsManager->IsRewardedReady(); }) != 0;
}
bool VantorAdsSdk::IsInterstitialReady() {
  return Answers::Ask(ReplayTag::kInterstitialReady,
                      [] { return s_adsManager && s_adsManager->IsInterstitialReady(); }) != 0;
}

void VantorAdsSdk::ShowBanner(int, int atLevel, AdsBannerPosition position) {
  if (!IsBannerOKToShow(atLevel) || !s_adsManager) return;
  s_adsManager->SetBannerPosition(position);
  s_adsManager->ShowBanner();
}

bool VantorAdsSdk::IsBannerOKToShow(int64_t atLevel) { return atLevel >= RemoteConfig::CONFIG.minLevelToShowBanner; }
void VantorAdsSdk::HideBanner() {
  if (s_adsManager) s_adsManager->HideBanner();
}
void VantorAdsSdk::SetBannerPosition(AdsBannerPosition position) {
  if (s_adsManager) s_adsManager->SetBannerPosition(position);
}
glm::vec2 VantorAdsSdk::GetBannerSize() { return s_adsManager ? s_adsManager->GetBannerSize() : glm::vec2(0.f); }

void VantorAdsSdk::Reset() {
  s_adsManager.reset();
  // Places the last ad 1000 s in the past, so the default 30 s gap does not block an interstitial
  // at time 0.
  s_lastTimeShowInter = -1000.f;
}

}  // namespace Vantor

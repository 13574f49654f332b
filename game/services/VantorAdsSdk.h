#pragma once
// The one door to advertising: pacing and level gates, analytics of every show, and a
// callback to the caller in every case, shown or not.
#include <functional>
#include <memory>
#include <string>

#include "game/services/IAdsManager.h"

namespace Vantor {

class VantorAdsSdk {
 public:
  static inline std::unique_ptr<IAdsManager> s_adsManager;
  static inline float s_lastTimeShowInter = -1000.f;
  // Which implementation InitAds builds: "desktop" (default), "debug" or "none".
  static inline std::string implementation = "desktop";
  // When set, InitAds builds this instead (a replay's recorded answers).
  static inline std::function<std::unique_ptr<IAdsManager>()> makeManager;

  static void InitAds();
  static bool ShowInterstitial(std::function<void()> onClosed, int atMode, int atLevelt, const std::string& placement);
  static void ShowRewarded(std::function<void(bool)> onReward, int atMode, int atLevelt, const std::string& placement);
  static bool IsInterstitialOKToShow(int atLevel);
  static bool IsRewardedReady();
  static bool IsInterstitialReady();
  static void ShowBanner(int atMode, int atLevel, AdsBannerPosition position);
  static bool IsBannerOKToShow(int64_t atLevel);
  static void HideBanner();
  static void SetBannerPosition(AdsBannerPosition position);
  static glm::vec2 GetBannerSize();
  static void Reset();  // back to the state before InitAds (end of a run, tests)
};

}  // namespace Vantor

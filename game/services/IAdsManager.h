/*
 * Boundary between VantorAdsSdk, which applies the level and time gates, and the ad backend that
 * InitAds builds. Shows report their end through callbacks, so the work that follows an ad belongs
 * in the callback and not after the call.
 */
#pragma once
// What the ads facade needs from an ad implementation (mediation SDK, desktop network, debug).
#include <functional>
#include <string>
#include <glm/vec2.hpp>

namespace Vantor {

enum class AdsBannerPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

class IAdsManager {
 public:
  virtual ~IAdsManager() = default;
  virtual void ConstructPaidCallback(std::function<void(long, std::string)> onPaid) = 0;
  virtual void ConstructBannerLoadedCallback(std::function<void()> onLoaded) = 0;
  virtual void ShowInterstitial(std::function<void()> onClosed) = 0;
  // The facade logs COMPLETE when onRewarded gets true and FAIL when it gets false.
  virtual void ShowRewarded(std::function<void(bool)> onRewarded) = 0;
  virtual void SetBannerPosition(AdsBannerPosition position) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsRewardedReady() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual glm::vec2 GetBannerSize() = 0;
};

}  // namespace Vantor

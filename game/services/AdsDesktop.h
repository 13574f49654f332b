#pragma once
// The ad implementation over our desktop network, with the mediation contract: start the
// network, then keep one interstitial and one rewarded video loaded, retrying failed loads
// after 2, 4, 8, 16, 32 and then 64 s of real time; report revenue to attribution.
#include <cstdint>
#include <functional>
#include <string>

#include "game/services/IAdsManager.h"

namespace Vantor {

class AdsDesktop : public IAdsManager {
 public:
  AdsDesktop();
  ~AdsDesktop() override;

  void ConstructPaidCallback(std::function<void(long, std::string)>) override {}
  void ConstructBannerLoadedCallback(std::function<void()> onLoaded) override { _onBannerLoaded = std::move(onLoaded); }
  void ShowInterstitial(std::function<void()> onClosed) override;
  void ShowRewarded(std::function<void(bool)> onRewarded) override;
  void SetBannerPosition(AdsBannerPosition position) override;
  void ShowBanner() override;
  void HideBanner() override;
  bool IsRewardedReady() override;
  bool IsInterstitialReady() override;
  glm::vec2 GetBannerSize() override { return {320, 50}; }

  // Retry delay after the given number of consecutive failures.
  static float RetryDelay(int attempt);

  int _interstitialRetryAttempt = 0;
  int _rewardedRetryAttempt = 0;
  std::string _bannerID;
  uint64_t _tweenInterstitial = 0;
  uint64_t _tweenRewardedVideo = 0;
  bool _rewarded = false;
  bool hasTopBanner = false;
  bool hasBottomBanner = false;
  float lastInterstitialRetryDelay = 0.f;
  float lastRewardedRetryDelay = 0.f;

 private:
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void LoadInterstitial();
  void LoadRewardedAd();
  std::function<void()> _onInterstitialClosed;
  std::function<void(bool)> _onRewardedClosed;
  std::function<void()> _onBannerLoaded;
};

}  // namespace Vantor

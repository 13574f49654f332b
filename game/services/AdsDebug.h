#pragma once
// An ad implementation with no network: everything is ready, shows close at once, rewarded
// videos always reward.
#include "game/services/IAdsManager.h"

namespace Vantor {

class AdsDebug : public IAdsManager {
 public:
  void ConstructPaidCallback(std::function<void(long, std::string)>) override {}
  void ConstructBannerLoadedCallback(std::function<void()>) override {}
  void ShowInterstitial(std::function<void()> onClosed) override;
  void ShowRewarded(std::function<void(bool)> onRewarded) override;
  void SetBannerPosition(AdsBannerPosition) override {}
  void ShowBanner() override;
  void HideBanner() override;
  bool IsRewardedReady() override { return true; }
  bool IsInterstitialReady() override { return true; }
  glm::vec2 GetBannerSize() override { return {0, 0}; }
};

}  // namespace Vantor

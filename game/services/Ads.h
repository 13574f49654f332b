#pragma once
// The ad calls of the game's screens and battles: rewarded videos and interstitials through the
// ads facade, which always calls back (with false, or at once, when no ad is shown). In
// developer mode every video counts as watched. The screen manager holds the one its screens
// use (UIManager::ads) and a battle's services part its own; a test puts a derived class in
// their place to play each ad outcome.
#include <functional>
#include <string>

class Ads {
 public:
  using RewardCallback = std::function<void(bool)>;
  using ClosedCallback = std::function<void()>;
  virtual ~Ads() = default;
  virtual void ShowRewarded(RewardCallback onReward, int atMode, int atLevel, const std::string& placement);
  // True when an interstitial is shown.
  virtual bool ShowInterstitial(ClosedCallback onClosed, int atMode, int atLevel, const std::string& placement);
};

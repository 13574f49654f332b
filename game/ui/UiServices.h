#pragma once
// The calls the screens make into the services: rewarded videos and interstitials through the
// ads facade (it always calls back, with false or at once when no ad is shown; developer mode
// counts every video as watched), the end-of-play log, and the music and sound switches.
// Tests replace `rewarded` and `interstitial` to play the ad outcomes.
#include <functional>
#include <string>

namespace UiServices {

using RewardCallback = std::function<void(bool)>;
using ClosedCallback = std::function<void()>;

inline std::function<void(RewardCallback, int atMode, int atLevel, const std::string& placement)> rewarded;
inline std::function<bool(ClosedCallback, int atMode, int atLevel, const std::string& placement)> interstitial;

void ShowRewarded(RewardCallback onReward, int atMode, int atLevel, const std::string& placement);
bool ShowInterstitial(ClosedCallback onClosed, int atMode, int atLevel, const std::string& placement);
// Restores the facade-backed behaviour.
void ResetAds();

// End of a play: mode, level, result (1 win, 2 loss).
void LogPlay(int mode, int level, int result);
// Stores the switch in the saved record, saves, and makes the sound manager adopt it.
void SetupMusic(bool isOff);
void SetupSound(bool isOff);

}  // namespace UiServices

#pragma once
// The calls the screens make into services whose facades are not part of the game yet:
// rewarded videos and interstitials (the ads facade's contract: it always calls back, with
// false or at once when no ad is shown), the end-of-play log, and the music and sound
// switches. Until the facades exist, videos answer "not watched" at once (in developer
// mode "watched") and interstitials close at once. Tests replace `rewarded` and
// `interstitial` to play the ad outcomes.
#include <functional>
#include <string>

namespace UiServices {

using RewardCallback = std::function<void(bool)>;
using ClosedCallback = std::function<void()>;

inline std::function<void(RewardCallback, int atMode, int atLevel, const std::string& placement)> rewarded;
inline std::function<bool(ClosedCallback, int atMode, int atLevel, const std::string& placement)> interstitial;

void ShowRewarded(RewardCallback onReward, int atMode, int atLevel, const std::string& placement);
bool ShowInterstitial(ClosedCallback onClosed, int atMode, int atLevel, const std::string& placement);
// Restores the built-in behaviour described above.
void ResetAds();

// End of a play: mode, level, result (1 win, 2 loss).
void LogPlay(int mode, int level, int result);
// Stores the switch in the saved record, saves, and makes the sound manager adopt it.
void SetupMusic(bool isOff);
void SetupSound(bool isOff);

}  // namespace UiServices

/*
 * Answers show requests with a log line and an immediate callback, so the caller's continuation
 * runs before the show call returns; an empty callback is skipped.
 */
#include "game/services/AdsDebug.h"

#include "engine/io/Log.h"

namespace Vantor {

void AdsDebug::ShowInterstitial(std::function<void()> onClosed) {
  engine::log::Info("Ads: Show interstitial called");
  if (onClosed) onClosed();
}
void AdsDebug::ShowRewarded(std::function<void(bool)> onRewarded) {
  engine::log::Info("Ads: Show reward called");
  if (onRewarded) onRewarded(true);
}
void AdsDebug::ShowBanner() { engine::log::Info("Ads: Show banner called"); }
void AdsDebug::HideBanner() { engine::log::Info("Ads: Hide banner called"); }

}  // namespace Vantor

/*
 * Passes ad requests on to the ads facade. In developer mode a rewarded video is answered with
 * true before ShowRewarded returns, while interstitials still go to the facade.
 */
#include "game/services/Ads.h"

#include "engine/io/Log.h"
#include "game/core/GameData.h"
#include "game/services/VantorAdsSdk.h"

void Ads::ShowRewarded(RewardCallback onReward, int atMode, int atLevel, const std::string& placement) {
  if (GameData::isDeverloper) {
    engine::log::Debugf("rewarded video '{}': skipped as watched", placement);
    if (onReward) onReward(true);
    return;
  }
  Vantor::VantorAdsSdk::ShowRewarded(std::move(onReward), atMode, atLevel, placement);
}

bool Ads::ShowInterstitial(ClosedCallback onClosed, int atMode, int atLevel, const std::string& placement) {
  return Vantor::VantorAdsSdk::ShowInterstitial(std::move(onClosed), atMode, atLevel, placement);
}

/*
 * Passes the screens' ad requests through two replaceable function hooks, and their play results
 * and audio switches on to the services. The hooks start empty and get their defaults on the first
 * request that finds its own one unset. Play logging and the audio switches bypass them.
 */
#include "game/ui/UiServices.h"

#include "engine/io/Log.h"
#include "game/audio/SoundController.h"
#include "game/core/GameData.h"
#include "game/services/VantorAdsSdk.h"
#include "game/services/VantorSdk.h"
#include "game/services/VantorAdsSdk.h"
#include "game/services/VantorSdk.h"

namespace UiServices {

// Developer mode skips every rewarded video as if watched; otherwise the ads facade, which
// always calls back.
static void DefaultRewarded(RewardCallback cb, int atMode, int atLevel, const std::string& placement) {
  if (GameData::isDeverloper) {
    engine::log::Debugf("rewarded video '{}': skipped as watched", placement);
    // Runs before ShowRewarded returns, so the caller's state must be ready by then; an empty
    // callback is skipped.
    if (cb) cb(true);
    return;
  }
  Vantor::VantorAdsSdk::ShowRewarded(std::move(cb), atMode, atLevel, placement);
}

static bool DefaultInterstitial(ClosedCallback cb, int atMode, int atLevel, const std::string& placement) {
  return Vantor::VantorAdsSdk::ShowInterstitial(std::move(cb), atMode, atLevel, placement);
}

// Sets both hooks, even when just one was empty, so call it before replacing a single one.
void ResetAds() {
  rewarded = DefaultRewarded;
  interstitial = DefaultInterstitial;
}

void ShowRewarded(RewardCallback onReward, int atMode, int atLevel, const std::string& placement) {
  if (!rewarded) ResetAds();
  rewarded(std::move(onReward), atMode, atLevel, placement);
}

bool ShowInterstitial(ClosedCallback onClosed, int atMode, int atLevel, const std::string& placement) {
  if (!interstitial) ResetAds();
  return interstitial(std::move(onClosed), atMode, atLevel, placement);
}

void LogPlay(int mode, int level, int result) {
  Vantor::VantorSdk::LogPlay(mode, level,
                             result == 1 ? Vantor::GameLoggerLevelPlayState::WIN : Vantor::GameLoggerLevelPlayState::LOSE);
}

void SetupMusic(bool isOff) {
  GameData::userData.isOffMusic = isOff;
  GameData::SaveDataUser();
  // Without a sound controller the switch is still stored and saved.
  if (auto* s = SoundController::Instance()) s->SettingSound();
}

void SetupSound(bool isOff) {
  GameData::userData.isOffSound = isOff;
  GameData::SaveDataUser();
  if (auto* s = SoundController::Instance()) s->SettingSound();
}

}  // namespace UiServices

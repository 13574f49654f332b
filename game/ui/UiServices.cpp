#include "game/ui/UiServices.h"

#include "engine/io/Log.h"
#include "game/audio/SoundController.h"
#include "game/core/GameData.h"

namespace UiServices {

static void DefaultRewarded(RewardCallback cb, int, int, const std::string& placement) {
  bool watched = GameData::isDeverloper;
  engine::log::Debugf("rewarded video '{}': {}", placement, watched ? "skipped as watched" : "no video ready");
  if (cb) cb(watched);
}

static bool DefaultInterstitial(ClosedCallback cb, int, int, const std::string&) {
  if (cb) cb();
  return false;
}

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

void LogPlay(int mode, int level, int result) { engine::log::Debugf("play end: mode {} level {} result {}", mode, level, result); }

void SetupMusic(bool isOff) {
  GameData::userData.isOffMusic = isOff;
  GameData::SaveDataUser();
  if (auto* s = SoundController::Instance()) s->SettingSound();
}

void SetupSound(bool isOff) {
  GameData::userData.isOffSound = isOff;
  GameData::SaveDataUser();
  if (auto* s = SoundController::Instance()) s->SettingSound();
}

}  // namespace UiServices

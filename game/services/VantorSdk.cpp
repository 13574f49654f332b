/*
 * Starts the services once and turns plays and ad outcomes into analytics events. LogPlay and
 * LogAds build lists of alternating keys and values and send them through VantorLogger::Instance,
 * or send nothing when it is null. LogAds then reports some outcomes to Firebase and Adjust as
 * well.
 */
#include "game/services/VantorSdk.h"

#include <cctype>

#include "engine/io/Log.h"
#include "game/services/AdjustManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/VantorAdsSdk.h"
#include "game/services/VantorLogger.h"

namespace Vantor {
namespace {
template <class F>
void Step(const char* name, F&& f) {
  // Each step has its own catch, so when attribution throws a std::exception, analytics and ads
  // still start.
  try {
    f();
  } catch (const std::exception& e) {
    engine::log::Errorf("{} failed to start: {}", name, e.what());
  }
}

// The enumeration name with its first letter upper-cased.
std::string Label(const char* name) {
  std::string s = name;
  // The names from ToString already start in upper case, so PLAY stays PLAY.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}
}  // namespace

const char* ToString(GameLoggerAdsType t) {
  switch (t) {
    case GameLoggerAdsType::INTERSTITIAL: return "INTERSTITIAL";
    case GameLoggerAdsType::REWARDED: return "REWARDED";
    case GameLoggerAdsType::REWARDED_INTER: return "REWARDED_INTER";
    case GameLoggerAdsType::OPEN_ADS: return "OPEN_ADS";
  }
  // Reached only by a value outside the enumeration, such as a cast integer. Without a default
  // case, compilers can warn about an enumerator that was not handled.
  return "?";
}
const char* ToString(GameLoggerAdsState s) {
  switch (s) {
    case GameLoggerAdsState::SHOW: return "SHOW";
    case GameLoggerAdsState::COMPLETE: return "COMPLETE";
    case GameLoggerAdsState::FAIL: return "FAIL";
  }
  return "?";
}
const char* ToString(GameLoggerLevelPlayState s) {
  switch (s) {
    case GameLoggerLevelPlayState::PLAY: return "PLAY";
    case GameLoggerLevelPlayState::WIN: return "WIN";
    case GameLoggerLevelPlayState::LOSE: return "LOSE";
  }
  return "?";
}

void VantorSdk::Init() {
  if (initialized_) return;
  // Set before the steps run, so a later Init does not retry a step that failed.
  initialized_ = true;
  Step("telemetry", [] {
    if (startTelemetry) startTelemetry();
  });
  Step("attribution", [] { AdjustManager::Init(); });
  Step("analytics", [] { FirebaseManager::Init(); });
  Step("ads", [] { VantorAdsSdk::InitAds(); });
}

void VantorSdk::LogPlay(int mode, int level, GameLoggerLevelPlayState state) {
  auto* logger = VantorLogger::Instance.get();
  if (!logger) return;
  LogParams p{"level", static_cast<int32_t>(level), "mode", static_cast<int32_t>(mode), "state",
              Label(ToString(state))};
  // The list lives on this stack frame, so a logger that needs it after the call must copy it.
  logger->Log("log_play", &p);
}

void VantorSdk::LogAds(GameLoggerAdsType adsType, int mode, int level, GameLoggerAdsState state,
                       const std::string& placement) {
  auto* logger = VantorLogger::Instance.get();
  // Leaving here also skips the Firebase and Adjust reports below.
  if (!logger) return;
  LogParams p{"level", static_cast<int32_t>(level), "mode", static_cast<int32_t>(mode),
              "type", Label(ToString(adsType)), "state", Label(ToString(state)), "placement", placement};
  logger->Log("log_ads", &p);
  // Other pairs, such as REWARDED with FAIL or OPEN_ADS with SHOW, match no branch and end with
  // the log_ads event.
  if (adsType == GameLoggerAdsType::INTERSTITIAL && state == GameLoggerAdsState::SHOW) {
    FirebaseManager::Log("ad_show_interstitial");
    AdjustManager::ShowInterstitial();
  } else if (adsType == GameLoggerAdsType::REWARDED && state == GameLoggerAdsState::SHOW) {
    FirebaseManager::Log("ad_show_rewarded");
    AdjustManager::ShowRewarded();
  } else if (adsType == GameLoggerAdsType::REWARDED && state == GameLoggerAdsState::COMPLETE) {
    FirebaseManager::Log("ad_complete_rewarded");
    AdjustManager::CompleteRewarded();
  }
}

}  // namespace Vantor

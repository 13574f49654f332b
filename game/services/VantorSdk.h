#pragma once
// The maker SDK's entry point: starts the services in order at launch, and builds the two
// analytics events of the game ("log_play", "log_ads").
#include <functional>
#include <string>

#include "game/services/GameLoggerTypes.h"

namespace Vantor {

class VantorSdk {
 public:
  // Telemetry client first, then attribution, analytics with the remote configuration
  // fetch, then ads. A service that fails to start is logged; the game always goes on.
  static void Init();
  static bool initialized() { return initialized_; }

  static void LogPlay(int mode, int level, GameLoggerLevelPlayState state);
  static void LogAds(GameLoggerAdsType adsType, int mode, int level, GameLoggerAdsState state,
                     const std::string& placement);
  static void Reset() { initialized_ = false; }  // a later Init starts the services again

  // Starts the telemetry client (game/telemetry sits above this folder and is plugged in by
  // the game's wiring, game/ServicesWiring.cpp); unset: there is no telemetry to start.
  static inline std::function<void()> startTelemetry;

 private:
  static inline bool initialized_ = false;
};

}  // namespace Vantor

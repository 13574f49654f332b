#pragma once
// Attribution: ad show and completion events by token, ad revenue records. On the desktop the
// attribution service is ours and writes attribution.jsonl in the save folder.
#include <optional>
#include <string>

#include "engine/io/Json.h"
#include "game/services/ILogger.h"

namespace Vantor {

// Revenue of one ad impression, as the ad network reports it.
struct AdInfo {
  double revenue = 0;  // US dollars
  std::string networkName;
  std::string adUnitIdentifier;
  std::string placement;
};

class AdjustManager {
 public:
  // Source name of revenue that comes from our ad mediation.
  static constexpr const char* kMediationSource = "applovin_max_sdk";

  // Starts attribution with the application token. Missing settings are logged as an error
  // and leave attribution off; the game goes on.
  static void Init();
  static bool started() { return started_; }
  static void ShowInterstitial();
  static void ShowRewarded();
  static void CompleteRewarded();
  static void LogAdRevenueMax(const AdInfo& adInfo);
  static void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                           const LogParams* otherParameters);
  // The advertising identifier of this installation (stable across launches).
  static std::optional<std::string> GetAdid();

  // Callback parameters from a key/value list: every pair as texts (a lone trailing key is dropped).
  static engine::Json CallbackParameters(const LogParams* pairs);

  // The service itself.
  static void TrackEvent(const std::string& token, const engine::Json& callbackParameters);
  static void TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                             const engine::Json& callbackParameters);
  static void ResetForTests() { started_ = false; }

 private:
  static inline bool started_ = false;
};

}  // namespace Vantor

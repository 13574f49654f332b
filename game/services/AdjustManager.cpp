/*
 * Turns attribution calls into JSON records and appends them to the attribution log. Event and
 * revenue calls all end in TrackEvent or TrackAdRevenue, which drop them silently until Init has
 * set started_. GetAdid works on the settings store and does not depend on that flag.
 */
#include "game/services/AdjustManager.h"

#include <random>

#include "engine/io/Log.h"
#include "engine/io/SettingsStore.h"
#include "game/services/ServiceLog.h"
#include "game/services/VantorConfig.h"

namespace Vantor {

void AdjustManager::Init() {
  engine::log::Info("InitAdjust");
  const auto& c = VantorConfig::Current();
  // One empty setting out of the four is enough to turn attribution off, even if an earlier Init
  // had started it.
  if (c.ADJUST_APP_TOKEN.empty() || c.ADJUST_EVENT_TOKEN_SHOW_INTERSTITIAL.empty() ||
      c.ADJUST_EVENT_TOKEN_SHOW_REWARDED.empty() || c.ADJUST_EVENT_TOKEN_COMPLETE_REWARDED.empty()) {
    engine::log::Error(
        "attribution is off: ADJUST_APP_TOKEN and the three ADJUST_EVENT_TOKEN_* settings must be configured "
        "in VantorConfig (data/deploy.json or --set)");
    started_ = false;
    return;
  }
  started_ = true;
  // The dereference relies on GetAdid returning a value on every path.
  ServiceLog::Attribution().Append({{"kind", "start"}, {"environment", "production"}, {"adid", *GetAdid()}});
}

void AdjustManager::TrackEvent(const std::string& token, const engine::Json& callbackParameters) {
  if (!started_) return;
  engine::Json rec{{"kind", "event"}, {"token", token}};
  // The key is left out when there is nothing to send; the {} passed by the show calls is a null
  // Json and counts as empty too.
  if (!callbackParameters.empty()) rec["callbackParameters"] = callbackParameters;
  ServiceLog::Attribution().Append(rec);
}

void AdjustManager::TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                                   const engine::Json& callbackParameters) {
  if (!started_) return;
  engine::Json rec{{"kind", "ad_revenue"}, {"source", source}, {"revenue", revenue}, {"currency", currency}};
  if (!callbackParameters.empty()) rec["callbackParameters"] = callbackParameters;
  ServiceLog::Attribution().Append(rec);
}

void AdjustManager::ShowInterstitial() { TrackEvent(VantorConfig::Current().ADJUST_EVENT_TOKEN_SHOW_INTERSTITIAL, {}); }
void AdjustManager::ShowRewarded() { TrackEvent(VantorConfig::Current().ADJUST_EVENT_TOKEN_SHOW_REWARDED, {}); }
void AdjustManager::CompleteRewarded() {
  TrackEvent(VantorConfig::Current().ADJUST_EVENT_TOKEN_COMPLETE_REWARDED, {});
}

void AdjustManager::LogAdRevenueMax(const AdInfo& ad) {
  engine::Json params{{"network", ad.networkName}, {"unit", ad.adUnitIdentifier}, {"placement", ad.placement}};
  TrackAdRevenue(kMediationSource, ad.revenue, "USD", params);
}

void AdjustManager::LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                                 const LogParams* other) {
  TrackAdRevenue(source, revenue, currencyCode, CallbackParameters(other));
}

// Five entries give two pairs, and a null list gives an empty object. An entry without a text
// becomes "", and a repeated key keeps its last value.
engine::Json AdjustManager::CallbackParameters(const LogParams* pairs) {
  engine::Json callback = engine::Json::object();
  if (pairs)
    for (size_t i = 0; i + 1 < pairs->size(); i += 2)
      callback[(*pairs)[i].Text().value_or("")] = (*pairs)[i + 1].Text().value_or("");
  return callback;
}

// Makes 32 random hex digits on first use and saves them at once, so that the next launch finds
// the same identifier.
std::optional<std::string> AdjustManager::GetAdid() {
  auto& store = engine::SettingsStore::Main();
  std::string id = store.GetString("attribution_adid");
  if (id.empty()) {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    store.SetString("attribution_adid", id);
    store.Save();
  }
  return id;
}

}  // namespace Vantor

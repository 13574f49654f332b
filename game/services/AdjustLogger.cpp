#include "game/services/AdjustLogger.h"

#include "engine/scene/Prefab.h"
#include "game/services/AdjustManager.h"

namespace Vantor {

void AdjustLogger::ReadFields(const engine::Fields& f) {
  if (f.Raw().contains("eventToTokens") && f.Raw()["eventToTokens"].is_object())
    for (auto& [k, v] : f.Raw()["eventToTokens"].items())
      if (v.is_string()) eventToTokens[k] = v.get<std::string>();
}

void AdjustLogger::Log(const std::string& eventName, const LogParams* parameters) {
  auto it = eventToTokens.find(eventName);
  if (it == eventToTokens.end()) return;
  engine::Json callback = engine::Json::object();
  if (parameters && parameters->size() >= 2 && parameters->size() % 2 == 0)
    for (size_t i = 0; i + 1 < parameters->size(); i += 2)
      callback[(*parameters)[i].Text().value_or("")] = (*parameters)[i + 1].Text().value_or("");
  AdjustManager::TrackEvent(it->second, callback);
}

void AdjustLogger::LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                                const LogParams* otherParameters) {
  engine::Json callback = engine::Json::object();
  if (otherParameters)
    for (size_t i = 0; i + 1 < otherParameters->size(); i += 2)
      callback[(*otherParameters)[i].Text().value_or("")] = (*otherParameters)[i + 1].Text().value_or("");
  AdjustManager::TrackAdRevenue(source, revenue, currencyCode, callback);
}

}  // namespace Vantor

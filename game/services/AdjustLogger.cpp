/*
 * Passes game events and ad revenue on to AdjustManager, turning event names into tokens on the
 * way; an event without a token is dropped silently.
 */
#include "game/services/AdjustLogger.h"

#include "engine/scene/Prefab.h"
#include "game/services/AdjustManager.h"

namespace Vantor {

void AdjustLogger::ReadFields(const engine::Fields& f) {
  for (const auto& [event, token] : f.Texts("eventToTokens")) eventToTokens[event] = token;
}

void AdjustLogger::Log(const std::string& eventName, const LogParams* parameters) {
  auto it = eventToTokens.find(eventName);
  if (it == eventToTokens.end()) return;
  // An odd list carries no parameters at all: the event goes bare.
  bool pairsOnly = parameters && parameters->size() % 2 == 0;
  // Three entries send no parameters here, whereas CallbackParameters by itself would keep the
  // first pair.
  AdjustManager::TrackEvent(it->second, pairsOnly ? AdjustManager::CallbackParameters(parameters) : engine::Json::object());
}

void AdjustLogger::LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                                const LogParams* otherParameters) {
  AdjustManager::LogAdRevenue(source, revenue, currencyCode, otherParameters);
}

}  // namespace Vantor

#pragma once
// Attribution receiver: game events mapped to attribution tokens (authored), parameters as
// text callback parameters.
#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "game/services/ILogger.h"

namespace Vantor {

class AdjustLogger : public engine::Component, public ILogger {
 public:
  static inline engine::Ref<AdjustLogger> Instance;
  std::map<std::string, std::string> eventToTokens;

  void ReadFields(const engine::Fields& f) override;
  void Awake() override { Instance = this; }
  void Log(const std::string& eventName, const LogParams* parameters) override;
  void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                    const LogParams* otherParameters) override;
};

}  // namespace Vantor

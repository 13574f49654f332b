#pragma once
// Forwards every analytics event to each logger on its object (telemetry client, analytics,
// attribution), in component order. Survives scene loads.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/ILogger.h"

namespace Vantor {

class VantorLogger : public engine::Component {
 public:
  static inline engine::Ref<VantorLogger> Instance;
  std::vector<ILogger*> loggers;

  void Awake() override;
  void OnDestroy() override;
  void Log(const std::string& eventName, const LogParams* parameters);
  void AddLogger(ILogger* logger) { loggers.push_back(logger); }
  void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                    const LogParams* otherParameters);
};

// Parameters as a JSON array, for log lines.
std::string ParamsToJson(const LogParams* parameters);

}  // namespace Vantor

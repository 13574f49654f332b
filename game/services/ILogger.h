#pragma once
// A receiver of the game's analytics events (analytics service, attribution service, the
// maker's telemetry server). Parameters alternate key, value, key, value...
#include <string>

#include "game/services/LogValue.h"

namespace Vantor {

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void Log(const std::string& eventName, const LogParams* parameters) = 0;
  virtual void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                            const LogParams* otherParameters) = 0;
};

}  // namespace Vantor

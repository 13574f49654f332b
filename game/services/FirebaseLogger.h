#pragma once
// Analytics receiver: typed parameters (integers, floats, texts) to the analytics service.
#include "engine/scene/Component.h"
#include "game/services/ILogger.h"

namespace Vantor {

class FirebaseLogger : public engine::Component, public ILogger {
 public:
  void Log(const std::string& eventName, const LogParams* parameters) override;
  void LogAdRevenue(const std::string&, double, const std::string&, const LogParams*) override {}
};

}  // namespace Vantor

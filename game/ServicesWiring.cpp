// The services (game/services) know the telemetry client only through two hooks, so
// game/telemetry may use the services' logger interface and attribution id without an
// include cycle; this is the one place that fills them.
#include "game/ServicesWiring.h"

#include "game/services/DeploymentSettings.h"
#include "game/services/VantorSdk.h"
#include "game/telemetry/ServerLogger.h"

void WireServices() {
  Vantor::VantorSdk::startTelemetry = [] { Vantor::ServerLogger::Init(); };
  Vantor::DeploymentSettings::applyTelemetry = [](const std::map<std::string, std::string>& settings) {
    Vantor::ServerLogger::ApplyDeploymentSettings(settings);
  };
}

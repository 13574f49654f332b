#include "engine/scene/Prefab.h"
#include "game/telemetry/ServerLogger.h"

// Component types of this subsystem that prefabs can name.
void RegisterTelemetryComponents() { engine::ComponentRegistry::Register<Vantor::ServerLogger>("ServerLogger"); }

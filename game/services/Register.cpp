#include "engine/scene/Prefab.h"

// Component types of this subsystem that prefabs can name.
void RegisterServicesComponents() {}

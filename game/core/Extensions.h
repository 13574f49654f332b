#pragma once
// Delayed calls run as waiting routines on a host component: dropped if the host is
// destroyed or deactivated first, nothing else cancels them.
#include <functional>

#include "engine/scene/Component.h"

namespace Extensions {
engine::Routine Delay(std::function<void()> callBack, float time);
engine::Routine DelayEndOfFrame(std::function<void()> callBack);
engine::RoutineHandle StartDelayAction(engine::Component* host, float time, std::function<void()> callback);
engine::RoutineHandle StartActionEndOfFrame(engine::Component* host, std::function<void()> callback);
}  // namespace Extensions

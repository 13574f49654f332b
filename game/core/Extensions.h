#pragma once
// Delayed-call helpers on a host component. StartDelayAction is a delayed call owned by the
// host: dropped if the host is destroyed or deactivated first, and nothing else cancels it
// (a kill of the host's tweens does not); the rules of both kinds are in
// engine/scene/DelayedCall.h. Delay and DelayEndOfFrame are the waiting routines themselves,
// for callers that start them on a host of their choice.
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"

namespace Extensions {
engine::Routine Delay(std::function<void()> callBack, float time);
engine::Routine DelayEndOfFrame(std::function<void()> callBack);
// The call's handle (engine::Tweens::Kill cancels it), 0 when the host is inactive.
uint64_t StartDelayAction(engine::Component* host, float time, std::function<void()> callback);
engine::RoutineHandle StartActionEndOfFrame(engine::Component* host, std::function<void()> callback);
}  // namespace Extensions

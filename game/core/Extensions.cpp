/*
 * Runs a callback later on a host component: the timed start uses the engine's delayed calls,
 * while the end-of-frame start runs a coroutine defined here.
 */
#include "game/core/Extensions.h"

#include "engine/scene/DelayedCall.h"
#include "engine/scene/Tween.h"
#include "game/core/Yielder.h"

namespace Extensions {

// The callback is taken by value so the coroutine frame owns it across the wait; a reference could
// dangle.
engine::Routine Delay(std::function<void()> callBack, float time) {
  co_await Yielder::Get(time);
  callBack();
}

engine::Routine DelayEndOfFrame(std::function<void()> callBack) {
  co_await engine::WaitForEndOfFrame{};
  callBack();
}

uint64_t StartDelayAction(engine::Component* host, float time, std::function<void()> callback) {
  auto& call = engine::DelayedCalls::Start(engine::DelayBinding::OwnedBy(host), time, std::move(callback));
  return engine::Tweens::IsActive(call.handle()) ? call.handle() : 0;
}

engine::RoutineHandle StartActionEndOfFrame(engine::Component* host, std::function<void()> callback) {
  return host->StartCoroutine(DelayEndOfFrame(std::move(callback)));
}

}  // namespace Extensions

#include "game/core/Extensions.h"

#include "game/core/Yielder.h"

namespace Extensions {

engine::Routine Delay(std::function<void()> callBack, float time) {
  co_await Yielder::Get(time);
  callBack();
}

engine::Routine DelayEndOfFrame(std::function<void()> callBack) {
  co_await engine::WaitForEndOfFrame{};
  callBack();
}

engine::RoutineHandle StartDelayAction(engine::Component* host, float time, std::function<void()> callback) {
  return host->StartCoroutine(Delay(std::move(callback), time));
}

engine::RoutineHandle StartActionEndOfFrame(engine::Component* host, std::function<void()> callback) {
  return host->StartCoroutine(DelayEndOfFrame(std::move(callback)));
}

}  // namespace Extensions

#pragma once
// The scheduler behind waiting routines; owned by the engine, used through Component.
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class Routines {
 public:
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle id);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle id) const;

  // Resume the routines whose wait is over, for each point of the frame.
  void AfterFixedStep();
  void AfterUpdate();
  void EndOfFrame();
  void Clear();
  size_t Count() const { return running_.size(); }

 private:
  struct Running {
    RoutineHandle id;
    Component* owner;
    std::shared_ptr<Lifetime> ownerLife;
    Routine::Handle h;
  };
  // Resumes one routine; returns false when it has ended (finished, threw or owner gone).
  bool Resume(Running& r);
  bool Ready(const Running& r, Routine::Wait::Kind phase) const;
  void Pass(Routine::Wait::Kind phase);

  std::vector<Running> running_;
  // Routines being resumed right now (a routine may stop itself or its parent): stopping one
  // of them is deferred until it suspends.
  std::vector<std::pair<RoutineHandle, const Component*>> resuming_;
  std::vector<RoutineHandle> stopLater_;
  bool StopOrDefer(Running& r);
  bool IsResuming(RoutineHandle id) const;
  RoutineHandle next_ = 1;
};

}  // namespace engine

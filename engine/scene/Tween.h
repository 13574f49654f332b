#pragma once
// Tweens and delayed calls bound to a target object. Killing the target's tweens cancels all
// of them at once (how a monster or the pad drops its pending timers); a tween whose target
// is destroyed stops silently. Interface tweens run on unscaled time (SetUpdate(true)), so
// they play while the battle is paused. What drops a delayed call, of either kind, is
// written in DelayedCall.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/DelayedCall.h"
#include "engine/scene/Easing.h"
#include "engine/scene/Object.h"

namespace engine {

class Component;
class Transform;
class GameObject;

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
 public:
  Tween& SetEase(Ease e) { ease_ = e; return *this; }
  Tween& SetDelay(float d) { delay_ = d; return *this; }
  Tween& SetUpdate(bool ignoreTimeScale) { unscaled_ = ignoreTimeScale; return *this; }
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops; loopType_ = type; return *this; }
  Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
  Tween& OnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); return *this; }
  Tween& SetId(int id) { id_ = id; return *this; }
  uint64_t handle() const { return handle_; }
  float duration() const { return duration_; }

 private:
  friend class Tweens;
  friend class DelayedCalls;
  uint64_t handle_ = 0;
  Object* target_ = nullptr;
  std::shared_ptr<Lifetime> targetLife_;
  // An owned delayed call: no target, due when the clock reaches due_.
  const Component* owner_ = nullptr;
  std::shared_ptr<Lifetime> ownerLife_;
  float due_ = 0.f;
  int id_ = 0;
  float duration_ = 0.f;
  float elapsed_ = 0.f;
  float delay_ = 0.f;
  Ease ease_ = Ease::OutQuad;
  bool unscaled_ = false;
  int loops_ = 1;  // -1 forever
  int loopsDone_ = 0;
  LoopType loopType_ = LoopType::Restart;
  bool killed_ = false;
  bool started_ = false;
  // What every frame's update reads (the fields above, apply_ and onUpdate_) first; the
  // start and completion callbacks, read once, last.
  std::function<void(float)> apply_;  // eased progress in [0, 1] (past 1 for overshooting curves)
  std::function<void()> onUpdate_;
  std::function<void()> onStart_;  // captures start values
  std::function<void()> onComplete_;
};

class Tweens {
 public:
  // A tween of any value: apply(eased) is called every frame; onStart reads start values.
  static Tween& To(Object* target, float duration, std::function<void(float)> apply,
                   std::function<void()> onStart = {});
  // A delayed call in the target's tween group (DelayedCalls bound TweensOf(target)).
  static Tween& DelayedCall(Object* target, float delay, std::function<void()> callback,
                            bool ignoreTimeScale = false);
  static Tween& Float(Object* target, float from, float to, float duration, std::function<void(float)> set);
  static Tween& Move(Transform* t, glm::vec3 to, float duration);
  static Tween& LocalMove(Transform* t, glm::vec3 to, float duration);
  static Tween& Scale(Transform* t, glm::vec3 to, float duration);
  static Tween& Rotate(Transform* t, glm::quat to, float duration);
  // Shakes a local position around where it is, strength decaying to 0.
  static Tween& ShakePosition(Transform* t, float duration, float strength);

  // Cancels every tween of the target; with complete, runs their completion first.
  static int Kill(const Object* target, bool complete = false);
  static void Kill(uint64_t handle, bool complete = false);
  static bool IsActive(uint64_t handle);
  static int CountOf(const Object* target);

  static void Update(float scaledDelta, float unscaledDelta);
  static void Clear();

 private:
  static void Complete(Tween& t);
};

}  // namespace engine

/*
 * Animates values and fires timed callbacks. Tweens::To is the base of the tween makers: it stores
 * an apply function, and Update feeds it eased progress each frame until the loops run out. Calls
 * owned by a component take another path, in which DelayedCalls::Start stores an absolute due time
 * and RunDue compares it with the clock. Killing only sets a flag; the entries are erased at the
 * end of Update or RunDue, so callbacks can kill tweens while a list is being walked. A Tween
 * reference is therefore good only until that erase, and the handle is what to keep.
 */
#include "engine/scene/Tween.h"

#include <algorithm>
#include <unordered_set>

#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/math/DetRotation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
// Tweens (and delayed calls in a target's tween group), and apart from them the delayed
// calls owned by components: each frame walks each list once (RunDue the calls, Update
// the tweens), where one list of both was walked by both. Nothing sees the order between
// the two kinds.
using TweenList = std::vector<std::unique_ptr<Tween>>;
TweenList& List() {
  static TweenList list;
  return list;
}
TweenList& Calls() {
  static TweenList calls;
  return calls;
}
// Starts at 1, so 0, the default in Tween, matches no registered tween.
uint64_t g_nextHandle = 1;
// Objects given a tween since their tweens were last killed. Every destroyed object and
// component has its tweens killed, and most never had one: those skip the scan.
std::unordered_set<const Object*>& Targets() {
  static std::unordered_set<const Object*> targets;
  return targets;
}
// Components given an owned delayed call since their calls were last dropped: every
// deactivation drops its components' calls, and most components never had one.
std::unordered_set<const Component*>& Owners() {
  static std::unordered_set<const Component*> owners;
  return owners;
}

// Logs a std::exception and returns, so one failing callback doesn't stop the walk over the
// remaining tweens. Other exception types pass through.
template <class F>
void Guarded(const Object* target, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log::Errorf("exception in a tween {} of {}: {}", what, target && target->IsAlive() ? target->name() : "?",
                e.what());
  }
}
}  // namespace

// A negative duration becomes 0, which finishes on the first update after any delay. The reference
// stays valid while the list grows because the list holds pointers. Without a target, the tween
// can be killed only by its handle.
Tween& Tweens::To(Object* target, float duration, std::function<void(float)> apply, std::function<void()> onStart) {
  auto t = std::make_unique<Tween>();
  t->handle_ = g_nextHandle++;
  t->target_ = target;
  if (target) Targets().insert(target);
  t->targetLife_ = target ? target->lifetime() : nullptr;
  t->duration_ = std::max(0.f, duration);
  t->apply_ = std::move(apply);
  t->onStart_ = std::move(onStart);
  List().push_back(std::move(t));
  return *List().back();
}

Tween& Tweens::DelayedCall(Object* target, float delay, std::function<void()> callback, bool ignoreTimeScale) {
  return DelayedCalls::Start(DelayBinding::TweensOf(target), delay, std::move(callback), ignoreTimeScale);
}

// Without an owner this is a tween with no apply function, whose completion is the callback and
// whose time is summed from frame deltas. With an owner it is a single due time.
Tween& DelayedCalls::Start(DelayBinding binding, float seconds, std::function<void()> callback, bool ignoreTimeScale) {
  if (!binding.owner)
    return Tweens::To(binding.target, seconds, nullptr)
        .SetEase(Ease::Linear)
        .SetUpdate(ignoreTimeScale)
        .OnComplete(std::move(callback));
  auto t = std::make_unique<Tween>();
  t->handle_ = g_nextHandle++;
  t->unscaled_ = ignoreTimeScale;
  const Component* owner = binding.owner;
  if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    log::Warnf("{}: a delayed call cannot start on an inactive object", owner->name());
    // The callback is dropped, but a dead tween still goes into the tween list so that the caller
    // gets a real object to chain on; the next Update erases it.
    t->killed_ = true;
  } else {
    t->owner_ = owner;
    t->ownerLife_ = owner->lifetime();
    // Absolute time on the chosen clock: 2.5 seconds asked for at 10 gives 12.5, and the first
    // RunDue at or past that fires the call.
    t->due_ = (ignoreTimeScale ? Time::unscaledTime : Time::time) + seconds;
    t->onComplete_ = std::move(callback);
    Owners().insert(owner);
    Calls().push_back(std::move(t));
    return *Calls().back();
  }
  List().push_back(std::move(t));
  return *List().back();
}

void DelayedCalls::RunDue() {
  auto& list = Calls();
  if (list.empty()) return;
  // Calls started by a callback lie beyond n and wait for the next run. Calls due in the same run
  // fire in the order they were started, not by due time.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = list[i].get();
    if (t->killed_) continue;
    if (!t->ownerLife_->alive) {
      t->killed_ = true;
      continue;
    }
    if ((t->unscaled_ ? Time::unscaledTime : Time::time) < t->due_) continue;
    // Set before the callback runs, so code inside it already sees this call as inactive.
    t->killed_ = true;
    if (t->onComplete_) {
      auto cb = std::move(t->onComplete_);
      Guarded(t->owner_, "delayed call", cb);
    }
  }
  list.erase(std::remove_if(list.begin(), list.end(), [](auto& t) { return t->killed_; }), list.end());
}

// Only flags the calls, leaving the erase to RunDue, so it may run from inside a delayed callback.
void DelayedCalls::DropOwnedBy(const Component* owner) {
  if (!owner || Owners().erase(owner) == 0) return;
  for (auto& t : Calls())
    if (t->owner_ == owner) t->killed_ = true;
}

Tween& Tweens::Float(Object* target, float from, float to, float duration, std::function<void(float)> set) {
  return To(target, duration, [=](float k) { set(from + (to - from) * k); });
}

// The start position is read when the tween starts, after any delay, not when it is made. Both
// lambdas share it through the pointer, and it is read once, so each loop begins from the same
// place.
Tween& Tweens::Move(Transform* tr, glm::vec3 to, float duration) {
  auto from = std::make_shared<glm::vec3>();
  return To(
      tr->gameObject(), duration, [=](float k) { tr->SetPosition(*from + (to - *from) * k); },
      [=] { *from = tr->position(); });
}

Tween& Tweens::LocalMove(Transform* tr, glm::vec3 to, float duration) {
  auto from = std::make_shared<glm::vec3>();
  return To(
      tr->gameObject(), duration, [=](float k) { tr->localPosition = *from + (to - *from) * k; },
      [=] { *from = tr->localPosition; });
}

Tween& Tweens::Scale(Transform* tr, glm::vec3 to, float duration) {
  auto from = std::make_shared<glm::vec3>();
  return To(
      tr->gameObject(), duration, [=](float k) { tr->localScale = *from + (to - *from) * k; },
      [=] { *from = tr->localScale; });
}

// Start and end are world rotations, so SetRotation makes up for a parent that turns meanwhile.
Tween& Tweens::Rotate(Transform* tr, glm::quat to, float duration) {
  auto from = std::make_shared<glm::quat>();
  return To(
      tr->gameObject(), duration, [=](float k) { tr->SetRotation(detmath::Slerp(*from, to, k)); },
      [=] { *from = tr->rotation(); });
}

Tween& Tweens::ShakePosition(Transform* tr, float duration, float strength) {
  auto origin = std::make_shared<glm::vec3>();
  return To(
             tr->gameObject(), duration,
             [=](float k) {
               // Puts back the exact starting position, so no random offset remains after the
               // shake.
               if (k >= 1.f) {
                 tr->localPosition = *origin;
                 return;
               }
               // With the linear ease the reach shrinks evenly: strength 4 at k = 0.25 gives
               // offsets within 3 either way.
               float s = strength * (1.f - k);
               // y drawn before x (one draw per statement: see Random::insideUnitSphere).
               const float dy = Random::Range(-s, s);
               const float dx = Random::Range(-s, s);
               tr->localPosition = *origin + glm::vec3(dx, dy, 0.f);
             },
             [=] { *origin = tr->localPosition; })
      .SetEase(Ease::Linear);
}

int Tweens::Kill(const Object* target, bool complete) {
  // Forgotten before the scan: a completion that tweens the target again puts it back.
  if (!target || Targets().erase(target) == 0) return 0;
  int n = 0;
  for (auto& t : List()) {
    if (!t->killed_ && t->target_ == target && target) {
      if (complete) Complete(*t);
      t->killed_ = true;
      ++n;
    }
  }
  return n;
}

// Searches both lists by index, since a completion may add tweens and reallocate the vector; the
// Tween itself stays where it is.
void Tweens::Kill(uint64_t handle, bool complete) {
  for (TweenList* list : {&List(), &Calls()}) {
    for (size_t i = 0; i < list->size(); ++i) {
      Tween& t = *(*list)[i];
      if (t.killed_ || t.handle_ != handle) continue;
      if (complete) Complete(t);
      t.killed_ = true;
      return;  // handles are never reused
    }
  }
}

bool Tweens::IsActive(uint64_t handle) {
  auto active = [&](auto& t) { return t->handle_ == handle && !t->killed_; };
  return std::any_of(List().begin(), List().end(), active) || std::any_of(Calls().begin(), Calls().end(), active);
}

int Tweens::CountOf(const Object* target) {
  auto of = [&](auto& t) { return t->target_ == target && !t->killed_; };
  return static_cast<int>(std::count_if(List().begin(), List().end(), of) +
                          std::count_if(Calls().begin(), Calls().end(), of));
}

// Jumps to the end: start callback if it hasn't run, apply at 1, then completion. The start
// callback can't be skipped, because ShakePosition's last step writes back the origin captured
// there. A dead target or owner gets no callbacks.
void Tweens::Complete(Tween& t) {
  if (t.targetLife_ && !t.targetLife_->alive) return;
  if (t.ownerLife_ && !t.ownerLife_->alive) return;
  if (!t.started_ && t.onStart_) Guarded(t.target_, "start", t.onStart_);
  t.started_ = true;
  if (t.apply_) Guarded(t.target_, "update", [&] { t.apply_(1.f); });
  if (t.onComplete_) {
    // Moved out before the call, so the completion can't run a second time.
    auto cb = std::move(t.onComplete_);
    t.onComplete_ = nullptr;
    Guarded(t.target_, "completion", cb);
  }
}

void Tweens::Update(float scaledDelta, float unscaledDelta) {
  auto& list = List();
  // Tweens added by callbacks during this walk get their first step in the next Update.
  size_t n = list.size();
  constexpr size_t kAhead = 4;  // tweens are made at different times and lie apart
  for (size_t i = 0; i < n; ++i) {
    // Only a cache hint, with no effect on results; the bound keeps the index inside the list.
    if (i + kAhead < n) {
      const char* next = reinterpret_cast<const char*>(list[i + kAhead].get());
      for (size_t line = 0; line < 3; ++line) __builtin_prefetch(next + 64 * line);
    }
    Tween* t = list[i].get();
    if (t->killed_) continue;
    if (t->targetLife_ && !t->targetLife_->alive) {
      t->killed_ = true;
      continue;
    }
    float dt = t->unscaled_ ? unscaledDelta : scaledDelta;
    if (t->delay_ > 0.f) {
      t->delay_ -= dt;
      if (t->delay_ > 0.f) continue;
      // The part of the frame left after the delay counts as progress: 0.1 of delay and a step of
      // 0.25 leave 0.15.
      dt = -t->delay_;
      t->delay_ = 0.f;
    }
    if (!t->started_) {
      t->started_ = true;
      if (t->onStart_) Guarded(t->target_, "start", t->onStart_);
      // The start callback may have killed this tween, in which case nothing is applied.
      if (t->killed_) continue;
    }
    t->elapsed_ += dt;
    bool finished = false;
    // Taken before the increment below, because the direction depends on the loop this step
    // belongs to.
    const int loopIndex = t->loopsDone_;
    float k;
    if (t->duration_ <= 0.f || t->elapsed_ >= t->duration_) {
      k = 1.f;
      t->loopsDone_++;
      if (t->loops_ < 0 || t->loopsDone_ < t->loops_) {
        // Carries the excess into the next loop: with duration 1, an elapsed 1.2 shows the end
        // value now and continues from 0.2. A zero duration has no remainder and completes one
        // loop per update.
        t->elapsed_ = t->duration_ > 0.f ? std::fmod(t->elapsed_, t->duration_) : 0.f;
      } else {
        finished = true;
      }
    } else {
      k = t->elapsed_ / t->duration_;
    }
    // Odd loops run backwards by flipping the input of the ease, so the same curve is retraced: k
    // = 0.25 evaluates at 0.75.
    bool reversed = t->loopType_ == LoopType::Yoyo && loopIndex % 2 == 1;
    float eased = Evaluate(t->ease_, reversed ? 1.f - k : k);
    if (t->apply_) Guarded(t->target_, "update", [&] { t->apply_(eased); });
    if (t->onUpdate_) Guarded(t->target_, "update callback", t->onUpdate_);
    // If an update callback killed the tween, its completion is skipped.
    if (finished && !t->killed_) {
      t->killed_ = true;
      if (t->onComplete_) {
        auto cb = std::move(t->onComplete_);
        Guarded(t->target_, "completion", cb);
      }
    }
  }
  list.erase(std::remove_if(list.begin(), list.end(), [](auto& t) { return t->killed_; }), list.end());
}

// The sets are emptied along with the lists they describe. Handle numbering continues, so an old
// handle can't match a later tween.
void Tweens::Clear() {
  List().clear();
  Calls().clear();
  Targets().clear();
  Owners().clear();
}

}  // namespace engine

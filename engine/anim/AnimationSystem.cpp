#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace engine {

AnimationSystem& AnimationSystem::Instance() {
  // Never freed: animators torn down at exit may still reach it.
  static AnimationSystem* s = [] {
    auto* p = new AnimationSystem();
    Engine::Instance().AddSystem(p);
    return p;
  }();
  return *s;
}

void AnimationSystem::Add(Animator* a) {
  for (auto& r : animators_)
    if (r.get() == a) return;
  animators_.emplace_back(a);
}

void AnimationSystem::Remove(Animator* a) {
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                  [&](const Ref<Animator>& r) { return !r || r.get() == a; }),
                   animators_.end());
}

void AnimationSystem::AfterUpdate(float dt) {
  // Handlers of animation events may enable, disable or destroy animators. Destroys take
  // effect at the frame's end, so plain pointers to the animators live now stay valid for
  // the pass (copying the handles would write to every animator's lifetime block).
  snapshot_.clear();
  for (auto& r : animators_)
    if (Animator* a = r.get()) snapshot_.push_back(a);
  // As the engine's hook passes do: each animator fetched a few ahead, its object after it.
  constexpr size_t kAhead = 4;
  const size_t n = snapshot_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 2 * kAhead < n) __builtin_prefetch(snapshot_[i + 2 * kAhead]);
    if (i + kAhead < n) __builtin_prefetch(snapshot_[i + kAhead]->gameObject());
    Animator* a = snapshot_[i];
    if (!a->enabled() || !a->gameObject()->activeInHierarchy()) continue;
    SafeCall(a, "Animator", [&] { a->Advance(dt); });
  }
  snapshot_.clear();
}

}  // namespace engine

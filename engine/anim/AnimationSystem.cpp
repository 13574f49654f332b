#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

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
  // Handlers of animation events may enable, disable or destroy animators.
  snapshot_ = animators_;
  for (auto& r : snapshot_) {
    Animator* a = r.get();
    if (!a || !a->isActiveAndEnabled()) continue;
    SafeCall(a, "Animator", [&] { a->Advance(dt); });
  }
  snapshot_.clear();
}

}  // namespace engine

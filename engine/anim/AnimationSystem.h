#pragma once
// Drives every enabled animator once a frame (the engine's animation slot, after tweens).
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace engine {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  static AnimationSystem& Instance();
  void Add(Animator* a);
  void Remove(Animator* a);
  void AfterUpdate(float dt) override;

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Animator*> snapshot_;  // this frame's live animators
};

}  // namespace engine

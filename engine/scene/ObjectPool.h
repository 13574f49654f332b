#pragma once
// Scene objects kept for reuse. An object is free while it is inactive: whoever takes one
// switches it on and it switches itself off when its job is done. Get hands out the first
// free object in the order they were made, else makes a new one and keeps it. The list never
// shrinks; an object destroyed since (a scene change) reads empty and is passed over.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {

class ObjectPool {
 public:
  // make() builds a new object when none is free; it may throw, and then nothing is kept.
  GameObject* Get(const std::function<GameObject*()>& make);
  int ActiveCount() const;
  void Clear() { objects_.clear(); }

  size_t size() const { return objects_.size(); }
  bool empty() const { return objects_.empty(); }
  const Ref<GameObject>& operator[](size_t i) const { return objects_[i]; }
  const Ref<GameObject>& at(size_t i) const { return objects_.at(i); }
  auto begin() const { return objects_.begin(); }
  auto end() const { return objects_.end(); }

 private:
  std::vector<Ref<GameObject>> objects_;
};

}  // namespace engine

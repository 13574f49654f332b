/*
 * Keeps weak references, so the pool does not own its objects; one left inactive after Get is
 * handed out again.
 */
#include "engine/scene/ObjectPool.h"

namespace engine {

GameObject* ObjectPool::Get(const std::function<GameObject*()>& make) {
  for (auto& go : objects_)
    if (go && !go->activeSelf()) return go.get();
  GameObject* made = make();
  if (made) objects_.emplace_back(made);
  return made;
}

int ObjectPool::ActiveCount() const {
  int n = 0;
  for (auto& go : objects_)
    if (go && go->activeSelf()) ++n;
  return n;
}

}  // namespace engine

#pragma once
// A pool of reusable scene objects per object kind, surviving scene changes. Nothing in the
// game takes from it yet: monsters are pooled by MonsterController and damage numbers by
// GamePlayController, each with its own list.
#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/battle/ObjectPooling.h"
#include "game/core/Singleton.h"

// Kinds of pooled objects; none is defined yet.
enum class GameObjectOther : int32_t {};

class PoolingController : public Singleton<PoolingController> {
 public:
  using Handle = engine::Ref<engine::GameObject>;

  void Awake() override;

  // A stored object of the kind, or a new one from the template (not registered anywhere).
  engine::GameObject* GetGameObjectFromPool(GameObjectOther idObject, const std::string& templatePath);
  // Returns an object to its kind's pool; a kind never asked for is refused with a debug line.
  void StoreGameObj(GameObjectOther id, engine::GameObject* obj);

  int PoolCount() const { return static_cast<int>(poolGameObject.size()); }
  const ObjectPooling<Handle>* Pool(GameObjectOther id) const;

 private:
  std::map<GameObjectOther, ObjectPooling<Handle>> poolGameObject;
};

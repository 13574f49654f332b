/*
 * Hands out scene objects by kind and takes them back for reuse. A kind's pool is created by the
 * first request for it, so a request must come before any store of that kind.
 */
#include "game/battle/PoolingController.h"

#include "engine/scene/Prefab.h"
#include "game/services/DebugCustom.h"

void PoolingController::Awake() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

engine::GameObject* PoolingController::GetGameObjectFromPool(GameObjectOther idObject, const std::string& templatePath) {
  auto it = poolGameObject.find(idObject);
  if (it == poolGameObject.end()) it = poolGameObject.emplace(idObject, ObjectPooling<Handle>(8)).first;
  // A stored object destroyed since (a scene change) is skipped rather than handed out.
  while (auto obj = it->second.New()) {
    if (auto* go = obj->get()) return go;
  }
  return engine::Prefab::Instantiate(templatePath);
}

void PoolingController::StoreGameObj(GameObjectOther id, engine::GameObject* obj) {
  auto it = poolGameObject.find(id);
  if (it == poolGameObject.end()) {
    Vantor::DebugCustom::Log("Gameobj type not found=" + std::to_string(static_cast<int>(id)));
    return;
  }
  Handle h(obj);
  // An object stored twice could be handed to two users at once, so a duplicate is dropped; the
  // check scans the kind's whole pool.
  if (!it->second.Contains(h)) it->second.Store(h);
}

const ObjectPooling<PoolingController::Handle>* PoolingController::Pool(GameObjectOther id) const {
  auto it = poolGameObject.find(id);
  return it == poolGameObject.end() ? nullptr : &it->second;
}

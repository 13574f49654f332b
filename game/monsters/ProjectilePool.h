#pragma once
// A monster's projectiles come from an engine::ObjectPool: a free (inactive) copy, else a new
// copy of the template, made switched off so the firer sets its fields first. Copies are root
// objects of the scene and outlive their monster's reset and death.
#include <string>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectPool.h"

namespace engine {
class GameObject;
}

// On a template object inside a monster prefab: names the prefab its copies are made from,
// since a live object cannot be copied field by field.
class PrefabTemplate : public engine::Component {
 public:
  std::string prefab;
  void ReadFields(const engine::Fields& f) override;  // "prefab" (resource path)
};

namespace ProjectilePool {
// Throws std::runtime_error when the template is missing or names no prefab.
engine::GameObject* Get(engine::ObjectPool& pool, engine::GameObject* templ, const glm::vec3& position);
}

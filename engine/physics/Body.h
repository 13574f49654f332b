#pragma once
// Bullet side of one collider; private to engine/physics.
#include <cstdint>
#include <memory>
#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

struct Collider::Body {
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  glm::vec4 shapeKey{-1.f};
  uint64_t serial = 0;  // creation order: keeps trigger events in a repeatable order
  bool inWorld = false;
  bool trigger = false;
};

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

}  // namespace engine

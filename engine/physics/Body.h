#pragma once
// Bullet side of one collider; private to engine/physics.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace engine {

struct Collider::Body {
  // What every physics step reads first, together at the front (the step visits every
  // collider; Bullet's object below is large and mostly cold).
  std::unique_ptr<btCollisionShape> shape;
  glm::vec4 shapeKey{-1.f};
  // Pose last given to Bullet, to skip unchanged colliders without rebuilding a transform.
  glm::vec3 center{0.f};
  glm::quat rotation{0.f, 0.f, 0.f, 0.f};
  // Pairing filter as the broadphase holds it: the group is the bit of the object's tag.
  uint32_t group = 0;
  uint32_t mask = ~0u;
  bool inWorld = false;
  bool trigger = false;
  // Moved since its box in the broadphase was last updated (see PhysicsWorld::FlushBounds).
  bool boundsStale = false;
  std::string tag;
  btCollisionObject object;
  uint64_t serial = 0;  // creation order: keeps trigger events in a repeatable order
  // Places in the world's unordered lists of colliders by tag and of triggers.
  size_t memberSlot = 0;
  size_t triggerSlot = 0;
  // A child collider's last world pose, with what it was computed from: the collider's offset
  // and the local fields of its object and of each parent up to the root. While none of them
  // changed (the level's rocks under the map, a weapon held still), the pose is the same.
  struct Link {
    const Transform* t;
    glm::vec3 position, scale;
    glm::quat rotation;
  };
  std::vector<Link> chain;
  glm::vec3 chainOffset{0.f}, chainCenter{0.f}, chainScale{1.f};
  glm::quat chainRotation{1.f, 0.f, 0.f, 0.f};
};

// One bit per tag, handed out as tags are first seen; tags past the 31st share the last bit
// (they then pair a little more than they need, never less).
uint32_t TagBit(const std::string& tag);

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

}  // namespace engine

#pragma once
// Collision volumes attached to objects. A collider follows its object's transform (moving
// the transform moves the collider at the next query or physics step), takes its tag from the
// object (gameObject()->tag: "Player", "Enemy", "Map", ...) and is in the world only while it
// is enabled and its object is active. A trigger reports OnTriggerEnter / OnTriggerExit to the
// components of both objects on physics steps; switching a collider off while something
// overlaps it reports the exit at the next step.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  glm::vec3 center{0.f};  // offset in the object's local space

  // The tags of the objects this collider pairs with (every tag unless set). A damage volume
  // that reacts only to the hero names "Player", so the broadphase never pairs it with the
  // crowd around it and nothing else sees it; queries (rays, sweeps) are not affected.
  void SetContactTags(const std::vector<std::string>& tags);
  void ClearContactTags() { contactMask_ = ~0u; }
  uint32_t contactMask() const { return contactMask_; }

  // Centre of the volume in world space.
  glm::vec3 worldCenter() const;

  // Prefab fields: "isTrigger", "center", "enabled".
  void ReadFields(const Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // Internal to engine/physics.
  struct Body;
  Body* body() const { return body_.get(); }
  // Shape at the given scale; the world rebuilds it when the world-space size changes.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
  // A few numbers that change whenever the world-space shape would change.
  virtual glm::vec4 ShapeKey(const glm::vec3& scale) const = 0;

 private:
  std::unique_ptr<Body> body_;
  uint32_t contactMask_ = ~0u;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void ReadFields(const Fields& f) override;  // + "radius"
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
  glm::vec4 ShapeKey(const glm::vec3& scale) const override;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.f};  // full extents in local units
  void ReadFields(const Fields& f) override;  // + "size"
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
  glm::vec4 ShapeKey(const glm::vec3& scale) const override;
};

// Upright capsule by default: `height` is the full height including both caps.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;  // axis of the capsule: 0 = X, 1 = Y, 2 = Z
  // Radius and height in world units at the object's current scale.
  float worldRadius() const;
  void ReadFields(const Fields& f) override;  // + "radius", "height", "direction"
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
  glm::vec4 ShapeKey(const glm::vec3& scale) const override;
};

}  // namespace engine

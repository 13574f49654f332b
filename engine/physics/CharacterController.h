#pragma once
// The collision-aware mover: an upright capsule that Move() carries by a displacement,
// stopping at and sliding along solid "Map" geometry (non-trigger colliders whose object is
// tagged "Map"). Other units and triggers do not block it; it still takes part in triggers
// like any collider (the hero's "Player" capsule is what monster attack volumes detect).
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class CharacterController : public CapsuleCollider {
 public:
  float skinWidth = 0.02f;      // gap kept from walls
  std::string blockingTag = "Map";

  enum CollisionFlags { None = 0, Sides = 1 };
  // Moves the object by `displacement` (world units) with collide-and-slide; returns Sides
  // when a wall was touched. Walls are taken as of the last physics step (or as created since):
  // moving or resizing level geometry takes effect at the next step. Works whether or not the component is enabled (a disabled
  // controller moves freely, like a teleport).
  int Move(const glm::vec3& displacement);
  CollisionFlags collisionFlags = None;

  void ReadFields(const Fields& f) override;  // + "skinWidth"
};

}  // namespace engine

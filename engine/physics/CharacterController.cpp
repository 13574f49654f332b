#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/physics/Body.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace engine {

void CharacterController::ReadFields(const Fields& f) {
  CapsuleCollider::ReadFields(f);
  skinWidth = f.Float("skinWidth", skinWidth);
  blockingTag = f.String("blockingTag", blockingTag);
}

int CharacterController::Move(const glm::vec3& displacement) {
  collisionFlags = None;
  Transform* t = transform();
  if (glm::length(displacement) < 1e-7f) return collisionFlags;
  PhysicsWorld& world = PhysicsWorld::Instance();
  // Only the mover itself is re-read: what blocks it is level geometry, synced at every
  // physics step, and a full sync per move would make many movers cost N squared.
  world.SyncOne(this);

  // The swept capsule is a little thinner than the collider so the skin gap stays free.
  glm::vec4 k = ShapeKey(t->lossyScale());
  float r = std::max(1e-3f, k.x);
  btCapsuleShape capsule(r, std::max(0.f, k.y - 2.f * r));

  const glm::vec3 start = worldCenter();
  glm::vec3 pos = start;
  glm::vec3 remaining = displacement;
  glm::vec3 firstNormal{0.f};
  // Collide and slide: advance to the first wall, then carry on with what is left of the
  // motion projected onto that wall (at most three walls, a corner stops the mover).
  for (int iter = 0; iter < 3; ++iter) {
    float len = glm::length(remaining);
    if (len < 1e-6f) break;
    glm::vec3 dir = remaining / len;
    PhysicsWorld::SweepHit hit = world.Sweep(&capsule, pos, pos + remaining, this, blockingTag);
    if (!hit.hit) {
      pos += remaining;
      break;
    }
    collisionFlags = Sides;
    float travel = std::max(0.f, hit.fraction * len - skinWidth / std::max(1e-3f, -glm::dot(dir, hit.normal)));
    travel = std::min(travel, len);
    pos += dir * travel;
    glm::vec3 left = remaining - dir * travel;
    glm::vec3 slide = left - hit.normal * glm::dot(left, hit.normal);
    // In a corner the second wall's slide can point back into the first one: stop there.
    if (iter > 0 && glm::dot(slide, firstNormal) < 0.f) break;
    if (iter == 0) firstNormal = hit.normal;
    remaining = slide;
  }
  t->SetPosition(t->position() + (pos - start));
  world.SyncOne(this);
  return collisionFlags;
}

}  // namespace engine

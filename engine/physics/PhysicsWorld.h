#pragma once
// The Bullet collision world behind the colliders (no dynamics). Runs as an engine system:
// each fixed step syncs collider poses from transforms, finds the overlapping pairs that
// involve a trigger and raises OnTriggerEnter / OnTriggerExit on both objects' components.
#include <memory>
#include <vector>
#include <glm/glm.hpp>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

class btCollisionWorld;
class btConvexShape;

namespace engine {

class Collider;

class PhysicsWorld : public EngineSystem {
 public:
  // Created on first use and added to the engine's systems.
  static PhysicsWorld& Instance();

  void Add(Collider* c);
  void Remove(Collider* c);
  void FixedStep(float dt) override;
  void SyncTransforms();
  // Only this collider (a mover before and after its own sweep).
  void SyncOne(Collider* c);
  btCollisionWorld* world();
  int count() const;

  // The closest blocking hit of `shape` swept from `from` to `to` (world centres); blockers
  // are non-trigger colliders tagged `tag`, other than `self`.
  struct SweepHit {
    bool hit = false;
    float fraction = 1.f;
    glm::vec3 normal{0.f};
  };
  SweepHit Sweep(const btConvexShape* shape, const glm::vec3& from, const glm::vec3& to, const Collider* self,
                 const std::string& tag);

 private:
  PhysicsWorld();

 public:
  struct Impl;  // private to PhysicsWorld.cpp

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

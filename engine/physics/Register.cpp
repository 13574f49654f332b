/*
 * Ties each collider class and the character controller to the type string that prefab data uses
 * for it, through one call to RegisterComponents.
 */
#include "engine/physics/Register.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Prefab.h"

namespace engine::physics {

void RegisterComponents() {
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<CharacterController>("CharacterController");
}

}  // namespace engine::physics

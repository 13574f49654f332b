#pragma once
namespace engine::physics {
// Registers SphereCollider, BoxCollider, CapsuleCollider and CharacterController as prefab
// component types.
void RegisterComponents();
}  // namespace engine::physics

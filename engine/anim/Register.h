#pragma once
namespace engine::anim {
// Registers Animator as a prefab component type.
void RegisterComponents();
}  // namespace engine::anim

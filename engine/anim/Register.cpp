/*
 * Registers Animator with the component registry, so prefabs can name it.
 */
#include "engine/anim/Register.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Prefab.h"

namespace engine::anim {

void RegisterComponents() { ComponentRegistry::Register<Animator>("Animator"); }

}  // namespace engine::anim

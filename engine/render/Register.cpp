/*
 * Binds the render component classes to the names that prefabs give in "type", all in one call.
 */
#include "engine/render/Register.h"

#include "engine/render/OcclusionFade.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldUI.h"
#include "engine/scene/Prefab.h"

namespace engine::render {

void RegisterComponents() {
  // Prefabs hold the string, not the class name: changing a string leaves existing prefabs with a
  // type this list no longer registers, while renaming a class needs no prefab edited.
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<BlobShadow>("BlobShadow");
  ComponentRegistry::Register<OcclusionFade>("OcclusionFade");
  ComponentRegistry::Register<ParticleBurst>("ParticleBurst");
  ComponentRegistry::Register<Flash>("Flash");
  ComponentRegistry::Register<HitFlash>("HitFlash");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<WorldQuad>("WorldQuad");
  ComponentRegistry::Register<WorldText>("WorldText");
}

}  // namespace engine::render

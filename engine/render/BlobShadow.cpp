/*
 * Keeps each shadow in the shared render list from construction to destruction; fields read from a
 * prefab default to their current values.
 */
#include "engine/render/BlobShadow.h"

#include "engine/scene/Prefab.h"

namespace engine::render {

BlobShadow::BlobShadow() { RenderList<BlobShadow>::Add(this); }
BlobShadow::~BlobShadow() { RenderList<BlobShadow>::Remove(this); }

void BlobShadow::ReadFields(const Fields& f) {
  radius = f.Float("radius", radius);
  opacity = f.Float("opacity", opacity);
  height = f.Float("height", height);
}

}  // namespace engine::render

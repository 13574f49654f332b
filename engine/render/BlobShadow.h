#pragma once
// A soft dark disc on the ground under a unit, so it reads as standing on the arena.
//   { "type": "BlobShadow", "radius": 0.5, "opacity": 0.35, "height": 0.02 }
// The disc follows the object's x and z at a fixed height; its radius scales with the
// object's horizontal scale.
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine::render {

class BlobShadow : public Component {
 public:
  BlobShadow();
  ~BlobShadow() override;
  void ReadFields(const Fields& f) override;
  float radius = 0.5f;
  float opacity = 0.35f;
  float height = 0.02f;  // above the ground plane, to stay over it
};

}  // namespace engine::render

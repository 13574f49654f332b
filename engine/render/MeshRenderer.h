#pragma once
// One primitive of a model, drawn at its object's transform. Prefab fields:
//   { "type": "MeshRenderer", "mesh": "Capsule", "size": [0.5, 1.2, 0.5], "offset": [0, 0.6, 0],
//     "rotation": [0, 0, 90], "color": "#ff8844", "material": "Materials/Skin1",
//     "unlit": false, "visible": true, "castShadow": true }
// "color" alone gives the renderer its own material; "material" shares an asset (and "color"
// then tints a copy of it). Models are trees of objects, one renderer each, so the animator
// moves parts by moving their objects.
#include <memory>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Material.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine::render {

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;
  void ReadFields(const Fields& f) override;

  PrimitiveType mesh = PrimitiveType::Box;
  glm::vec3 size{1.f};
  glm::vec3 offset{0.f};          // of the shape from the object's origin, in its local space
  glm::quat rotation{1, 0, 0, 0}; // of the shape in the object's local space
  bool visible = true;
  // Cosmetic white-out of a hit (0..1), set by HitFlash; not part of the material.
  float flash = 0.f;
  // Cosmetic see-through (0..1) multiplying the material's alpha: what stands between the
  // camera and the fight is faded by OcclusionFade.
  float fade = 1.f;

  // Unity-style access: material() is this renderer's own copy (made on first call from the
  // shared one), sharedMaterial() is what it draws with.
  Material& material();
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m);

  // "_Color" of this renderer's own material (the telegraph fade, skin tints).
  void SetColor(Color c) { material().SetColor(c); }
  Color GetColor() const { return material_ ? material_->color() : colors::white; }

  // Model matrix of the shape: object's world matrix x offset x rotation x size.
  glm::mat4 ShapeMatrix() const;
  bool ShouldDraw() const;

 private:
  std::shared_ptr<Material> material_;
  bool ownMaterial_ = false;
};

}  // namespace engine::render

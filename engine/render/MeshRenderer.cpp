/*
 * Keeps one primitive's shape, placement and material for the renderer, which finds it through
 * RenderList from construction to destruction. The material is either shared or this renderer's
 * own copy, as ownMaterial_ tells, and the first call to material() turns shared into own.
 */
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"

namespace engine::render {

MeshRenderer::MeshRenderer() { RenderList<MeshRenderer>::Add(this); }
MeshRenderer::~MeshRenderer() { RenderList<MeshRenderer>::Remove(this); }

void MeshRenderer::ReadFields(const Fields& f) {
  if (f.Has("mesh")) {
    std::string m = f.String("mesh");
    auto kind = ParsePrimitive(m);
    if (!kind) f.Fail("mesh", "unknown primitive '" + m + "'");
    mesh = *kind;
  }
  size = f.Vec3("size", size);
  offset = f.Vec3("offset", offset);
  // The field holds Euler angles in degrees; glm takes radians.
  if (f.Has("rotation")) rotation = glm::quat(glm::radians(f.Vec3("rotation")));
  visible = f.Bool("visible", visible);
  if (f.Has("material")) {
    std::string path = f.String("material");
    auto m = Material::Load(path);
    if (!m) f.Fail("material", "no material '" + path + "'");
    SetSharedMaterial(m);
  }
  // These write to the renderer's own copy, so they come after "material": SetSharedMaterial would
  // drop that copy and the tint with it.
  if (f.Has("color")) SetColor(f.Color("color"));
  if (f.Has("unlit")) material().unlit = f.Bool("unlit");
  if (f.Has("transparent")) material().transparent = f.Bool("transparent");
}

Material& MeshRenderer::material() {
  if (!ownMaterial_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>("Default");
    ownMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  ownMaterial_ = false;
}

// The last factor acts first: unrotated, a corner at 0.5 with size 2 and offset 3 goes to 1, then
// 4, then through the object's transform.
glm::mat4 MeshRenderer::ShapeMatrix() const {
  glm::mat4 m = transform()->localToWorldMatrix();
  m = glm::translate(m, offset);
  m *= glm::mat4_cast(rotation);
  return glm::scale(m, size);
}

// Render dereferences the material of whatever passes here, hence the null test.
bool MeshRenderer::ShouldDraw() const { return visible && material_ && isActiveAndEnabled(); }

}  // namespace engine::render

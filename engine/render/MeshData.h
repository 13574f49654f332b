#pragma once
// Triangle lists of the primitives (positions only: shading is faceted, from screen-space
// derivatives, which is the low-poly look and needs no normals). Counter-clockwise seen from
// outside in a right-handed frame.
#include <cstdint>
#include <vector>
#include <glm/vec3.hpp>

#include "engine/render/Primitive.h"

namespace engine::render {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<uint16_t> indices;
};

// `aspect` is height / diameter, used by the capsule to keep its ends round.
MeshData BuildPrimitive(PrimitiveType type, float aspect = 1.f);

}  // namespace engine::render

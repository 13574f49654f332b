#pragma once
// Triangle lists of the primitives, counter-clockwise seen from outside in a right-handed
// frame. Shading is faceted (the low-poly look): one light per face, worked out in the vertex
// stage from the normal that the face's last vertex carries (see MakeFaceted).
#include <cstdint>
#include <vector>
#include <glm/vec3.hpp>

#include "engine/render/Primitive.h"

namespace engine::render {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<uint16_t> indices;
  // Filled by MakeFaceted: beside each position, the normal of the face that vertex closes
  // (zero for a vertex that closes none).
  std::vector<glm::vec3> normals;
};

// Levels of detail of the round shapes (sphere, capsule, cylinder, cone): level 0 is the
// modelled look, each further level has fewer segments around (and, for the sphere and the
// capsule's ends, fewer rings), for shapes too small on screen to show the difference.
constexpr int kRoundLevels = 4;
int RoundSegments(int level);

// The coarsest level whose outline stays within kRoundOutlinePx of the finest one's for a round
// shape of `radiusPx` pixels on screen. A regular n-gon inside a circle of radius r leaves
// it by r (1 - cos(pi / n)) at most: the level's gap less the finest one's. A pixel: faces of
// a small shape that the eye could not tell apart anyway (an eye, a fist, a far head).
constexpr float kRoundOutlinePx = 1.f;
int RoundLevelFor(float radiusPx);

// `aspect` is height / diameter, used by the capsule to keep its ends round; `level` is a
// level of detail for the round shapes (ignored by the others).
MeshData BuildPrimitive(PrimitiveType type, float aspect = 1.f, int level = 0);

// Gives every triangle a last vertex of its own (the vertex whose flat outputs GL uses: the
// only convention OpenGL ES has) carrying the face's unit normal, rotating a triangle's
// indices (the winding stays) or copying a vertex that already closes another face. The
// shape and its faces are unchanged; about one vertex per triangle instead of three.
void MakeFaceted(MeshData& m);

}  // namespace engine::render

#pragma once
// The shapes models are assembled from. Each fills the unit box centred on its origin
// (diameter 1, height 1) before the renderer's size is applied, except the flat ones:
// Plane, Disc and Ring lie on the XZ plane (1 x 1, facing up) for grounds and telegraph
// zones, and Quad stands on the XY plane facing -Z.
#include <optional>
#include <string>

namespace engine::render {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Disc, Ring, Quad, Count };

// "Box" (or "Cube"), "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Disc", "Ring", "Quad".
std::optional<PrimitiveType> ParsePrimitive(const std::string& name);
const char* PrimitiveName(PrimitiveType t);

}  // namespace engine::render

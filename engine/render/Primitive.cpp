/*
 * Converts shape names to PrimitiveType and back, using the enum value as the index into one
 * table.
 */
#include "engine/render/Primitive.h"

namespace engine::render {

namespace {
// Must keep the order of PrimitiveType, with an entry for each value before Count.
const char* kNames[] = {"Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Disc", "Ring", "Quad"};
}

std::optional<PrimitiveType> ParsePrimitive(const std::string& name) {
  if (name == "Cube") return PrimitiveType::Box;
  for (int i = 0; i < static_cast<int>(PrimitiveType::Count); ++i)
    if (name == kNames[i]) return static_cast<PrimitiveType>(i);
  return std::nullopt;
}

const char* PrimitiveName(PrimitiveType t) {
  int i = static_cast<int>(t);
  return i >= 0 && i < static_cast<int>(PrimitiveType::Count) ? kNames[i] : "?";
}

}  // namespace engine::render

#pragma once
// Colours are straight (not premultiplied) RGBA in 0..1, as designers write them.
#include <glm/vec4.hpp>

namespace engine {

using Color = glm::vec4;

namespace colors {
inline constexpr Color white{1.f, 1.f, 1.f, 1.f};
inline constexpr Color black{0.f, 0.f, 0.f, 1.f};
inline constexpr Color clear{0.f, 0.f, 0.f, 0.f};
}  // namespace colors

inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace engine

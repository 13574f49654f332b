#pragma once
// Scene-wide look: the sky behind everything, the light and the ambient colours.
// A sky material ("Sky/Sky1") is a Material with three gradient colours:
//   { "name": "Sky1", "_SkyTop": "#3a7bd5", "_SkyHorizon": "#a8d8ff", "_SkyBottom": "#f6e7c1" }
// drawn over the screen from top to bottom (an orthographic view has no horizon to follow).
#include <memory>
#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace engine::render {

struct RenderSettings {
  static inline std::shared_ptr<Material> skybox;
  static inline glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.4f, -1.f, 0.35f));  // towards the ground
  static inline Color lightColor{1.f, 0.97f, 0.92f, 1.f};
  static inline Color ambientSky{0.56f, 0.58f, 0.64f, 1.f};     // from above
  static inline Color ambientGround{0.34f, 0.31f, 0.3f, 1.f};  // from below
  static void Reset();
};

struct SkyColors {
  Color top, horizon, bottom;
};
// The three colours of a sky material (missing ones derived from "_Color").
SkyColors SkyColorsOf(const Material& m);

}  // namespace engine::render

/*
 * Resets the scene-wide look and reads a sky material's three gradient colours, filling in missing
 * ones.
 */
#include "engine/render/Sky.h"

namespace engine::render {

// Same values as the initialisers in Sky.h: change both together.
void RenderSettings::Reset() {
  skybox.reset();
  lightDirection = glm::normalize(glm::vec3(-0.4f, -1.f, 0.35f));
  lightColor = {1.f, 0.97f, 0.92f, 1.f};
  ambientSky = {0.56f, 0.58f, 0.64f, 1.f};
  ambientGround = {0.34f, 0.31f, 0.3f, 1.f};
}

SkyColors SkyColorsOf(const Material& m) {
  Color base = m.color();
  SkyColors s;
  s.horizon = m.HasColor("_SkyHorizon") ? m.GetColor("_SkyHorizon") : base;
  // Needs the horizon settled first: a channel of 1.0 there gives 0.7 here.
  s.top = m.HasColor("_SkyTop") ? m.GetColor("_SkyTop") : Color(glm::vec3(s.horizon) * 0.7f, 1.f);
  s.bottom = m.HasColor("_SkyBottom") ? m.GetColor("_SkyBottom") : s.horizon;
  return s;
}

}  // namespace engine::render

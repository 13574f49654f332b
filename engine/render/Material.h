#pragma once
// A material: a name, its colour property "_Color" and a few shading switches. Assets live
// under the resource roots as JSON ("Materials/Skin1", "Sky/Sky1"):
//   { "name": "Skin1", "_Color": "#ffcc88", "unlit": false, "transparent": false,
//     "_Emission": [0,0,0,1] }
// A sky material adds its gradient: "_SkyTop", "_SkyHorizon", "_SkyBottom" (see Sky.h).
// Renderers share a material until one asks for its own copy (MeshRenderer::material()),
// so a telegraph zone fading its colour does not fade every zone.
#include <map>
#include <memory>
#include <string>

#include "engine/io/Json.h"
#include "engine/render/Color.h"

namespace engine::render {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, Color color = colors::white) : name(std::move(name)), color_(color) {}

  // Shared asset by resource path, cached; null (and an error in the log) when missing or bad.
  static std::shared_ptr<Material> Load(const std::string& path);
  // Built from an asset's JSON; throws std::runtime_error on malformed values.
  static std::shared_ptr<Material> FromJson(const Json& j, const std::string& fallbackName);

  std::string name;
  bool unlit = false;        // colour as is, no light (zones, bolts, sky-lit props)
  bool transparent = false;  // blended and drawn after opaque objects; also when _Color.a < 1

  // "_Color" is kept apart for speed; other colours are in a small map.
  void SetColor(const std::string& property, Color c);
  Color GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const;
  void SetColor(Color c) { color_ = c; }
  Color color() const { return color_; }
  Color emission() const { return emission_; }
  void SetFloat(const std::string& property, float v) { floats_[property] = v; }
  float GetFloat(const std::string& property, float def = 0.f) const;

  bool IsTransparent() const { return transparent || color_.a < 0.999f; }

 private:
  Color color_ = colors::white;
  Color emission_ = colors::black;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

// Reads "#rrggbb", "#rrggbbaa" or [r,g,b] / [r,g,b,a] (0..1); throws std::runtime_error.
Color ParseColor(const Json& j);

}  // namespace engine::render

#pragma once
// Interface pieces placed in the world: the hit-point bars over units and the damage
// numbers. Both draw after the 3D scene without depth test (they must stay readable over
// the models). Order: by band of ten `order`s (0-9, 10-19...: damage numbers at 10 cover
// every bar), then farther widgets first (the pieces of one widget share their parent's
// depth), then by `order` within the widget.
//
// They lie in their object's local XY plane, centred on its origin, and read correctly when
// the object's rotation equals the camera's (its +Z pointing away from the viewer). With
// `billboard` (the default) the renderer uses the main camera's rotation itself, so a widget
// faces the player whatever its transform says; children of a facing parent follow it.
//
//   { "type": "WorldQuad", "size": [1.2, 0.14], "color": "#e23b3b", "radius": 0.05,
//     "fill": "LeftToRight", "fillAmount": 1, "order": 2, "billboard": true }
//   { "type": "WorldText", "text": "123", "size": 0.45, "color": "#ffffff", "face": "Display",
//     "align": "Center", "outline": 0.05, "outlineColor": "#000000", "order": 5 }
#include <string>
#include <glm/glm.hpp>

#include "engine/render/Draw2D.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine::render {

class WorldQuad : public Component {
 public:
  WorldQuad();
  ~WorldQuad() override;
  void ReadFields(const Fields& f) override;

  glm::vec2 size{1.f, 0.15f};  // world units, before the object's scale
  Color color = colors::white;
  float radius = 0.f;          // corner radius, world units
  Fill fill;                   // horizontal bars use LeftToRight
  int order = 0;
  bool billboard = true;
  bool visible = true;

  void SetColor(Color c) { color = c; }
  Color GetColor() const { return color; }
  void SetFillAmount(float a) { fill.amount = a; }
  float fillAmount() const { return fill.amount; }
};

class WorldText : public Component {
 public:
  WorldText();
  ~WorldText() override;
  void ReadFields(const Fields& f) override;

  std::string text;
  float size = 0.4f;  // em height, world units
  Color color = colors::white;
  FontFace face = FontFace::Display;
  HAlign align = HAlign::Center;
  float outline = 0.f;  // world units
  Color outlineColor = colors::black;
  int order = 0;
  bool billboard = true;
  bool visible = true;

  void SetText(std::string t) { text = std::move(t); }
  void SetColor(Color c) { color = c; }
  Color GetColor() const { return color; }
  void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine::render

#pragma once
// What an interface object shows: coloured (optionally rounded, filled) rectangles with an
// optional picture, and texts. They turn into draw commands in window pixels that a painter
// (the renderer's 2D layer) draws; headless runs and tests read the same commands.
#include <functional>
#include <string>
#include <vector>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
bool ParseTextAnchor(const std::string& name, TextAnchor& out);

enum class FillMethod { Horizontal, Vertical, Radial360 };

struct DrawCmd {
  enum class Kind { Rect, Text } kind = Kind::Rect;
  Rect rect;  // window pixels, origin bottom-left
  float rotation = 0.f;
  glm::vec4 color{1.f};
  float radius = 0.f;  // pixels
  std::string sprite;  // picture name; empty draws the plain colour
  bool preserveAspect = false;
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0 left/bottom, 1 right/top
  float fillAmount = 1.f;
  glm::vec4 outlineColor{0.f};
  float outlineWidth = 0.f;  // pixels
  glm::vec2 shadowOffset{0.f};
  glm::vec4 shadowColor{0.f};
  glm::vec4 gradientTop{0.f};  // alpha 0: no gradient
  // Text.
  std::string text;
  float fontSize = 0.f;  // pixels
  bool bold = false;
  TextAnchor align = TextAnchor::MiddleCenter;
  bool wrap = false;
  const GameObject* source = nullptr;
};

class Graphic : public Component {
 public:
  glm::vec4 color{1.f};
  bool raycastTarget = true;
  void ReadFields(const Fields& f) override;
  // Appends this graphic's commands for its frame (canvas units) and inherited alpha.
  virtual void Emit(const Frame& frame, float alpha, float scaleFactor, std::vector<DrawCmd>& out) const = 0;
  void SetAlpha(float a) { color.a = a; }
};

class Image : public Graphic {
 public:
  std::string sprite;
  float cornerRadius = 0.f;  // reference units
  bool preserveAspect = false;
  bool filled = false;       // "type": "filled"
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.f;
  glm::vec4 outlineColor{0.f};
  float outlineWidth = 0.f;
  glm::vec2 shadowOffset{0.f};
  glm::vec4 shadowColor{0.f, 0.f, 0.f, 0.f};
  glm::vec4 gradientTop{0.f};

  // Fields: "color", "sprite", "radius", "preserveAspect", "fill" (0..1, makes it filled),
  // "fillMethod" ("horizontal", "vertical", "radial"), "fillOrigin", "outline" (colour),
  // "outlineWidth", "shadow" ([dx, dy]), "shadowColor", "gradientTop", "raycast".
  void ReadFields(const Fields& f) override;
  void Emit(const Frame& frame, float alpha, float scaleFactor, std::vector<DrawCmd>& out) const override;
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40.f;  // reference units
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = false;
  // Shrinks the size so the longest line fits the width.
  bool bestFit = true;
  glm::vec4 outlineColor{0.f};
  float outlineWidth = 0.f;
  glm::vec2 shadowOffset{0.f};
  glm::vec4 shadowColor{0.f};

  Text() { raycastTarget = false; }
  // Fields: "text", "size", "bold", "align" (e.g. "MiddleLeft"), "wrap", "bestFit", "color",
  // "outline", "outlineWidth", "shadow", "shadowColor", "raycast".
  void ReadFields(const Fields& f) override;
  void Emit(const Frame& frame, float alpha, float scaleFactor, std::vector<DrawCmd>& out) const override;
  // The size the text needs at its font size, in reference units.
  glm::vec2 PreferredSize() const;

  // Text measuring, set by the renderer to its font atlas: (text, pixel size, bold) -> pixels.
  using Measure = std::function<glm::vec2(const std::string&, float, bool)>;
  static inline Measure measure;
  static glm::vec2 MeasureText(const std::string& s, float px, bool bold);
};

}  // namespace engine::ui

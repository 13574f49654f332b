/*
 * Fills world-space quads and texts from scene fields and keeps both types listed for drawing. A
 * component enters its type's RenderList when constructed and leaves it when destroyed, so the
 * list does not keep pointers to dead ones. ReadFields passes present member values as fallbacks
 * and turns names into enum values through small parsers, which report an unknown name with Fail.
 */
#include "engine/render/WorldUI.h"

#include "engine/scene/Prefab.h"

namespace engine::render {

namespace {
// Matching is case-sensitive, and some names are second spellings: "Horizontal" gives LeftToRight,
// "Vertical" BottomToTop and "Radial" Radial360.
FillMethod ParseFill(const Fields& f, const std::string& key) {
  std::string s = f.String(key, "None");
  if (s == "None") return FillMethod::None;
  if (s == "LeftToRight" || s == "Horizontal") return FillMethod::LeftToRight;
  if (s == "RightToLeft") return FillMethod::RightToLeft;
  if (s == "BottomToTop" || s == "Vertical") return FillMethod::BottomToTop;
  if (s == "TopToBottom") return FillMethod::TopToBottom;
  if (s == "Radial360" || s == "Radial") return FillMethod::Radial360;
  f.Fail(key, "unknown fill '" + s + "'");
}
FontFace ParseFace(const Fields& f) {
  std::string s = f.String("face", "Display");
  if (s == "Regular") return FontFace::Regular;
  if (s == "Bold") return FontFace::Bold;
  if (s == "Display") return FontFace::Display;
  f.Fail("face", "unknown face '" + s + "' (Regular, Bold, Display)");
}
HAlign ParseAlign(const Fields& f) {
  std::string s = f.String("align", "Center");
  if (s == "Left") return HAlign::Left;
  if (s == "Center") return HAlign::Center;
  if (s == "Right") return HAlign::Right;
  f.Fail("align", "unknown alignment '" + s + "'");
}
}  // namespace

WorldQuad::WorldQuad() { RenderList<WorldQuad>::Add(this); }
WorldQuad::~WorldQuad() { RenderList<WorldQuad>::Remove(this); }

void WorldQuad::ReadFields(const Fields& f) {
  size = f.Vec2("size", size);
  color = f.Color("color", color);
  radius = f.Float("radius", radius);
  // A missing "fill" resets the method to None, because ParseFill falls back on a fixed name and
  // not on the present value.
  fill.method = ParseFill(f, "fill");
  fill.amount = f.Float("fillAmount", fill.amount);
  order = f.Int("order", order);
  billboard = f.Bool("billboard", billboard);
  visible = f.Bool("visible", visible);
}

WorldText::WorldText() { RenderList<WorldText>::Add(this); }
WorldText::~WorldText() { RenderList<WorldText>::Remove(this); }

void WorldText::ReadFields(const Fields& f) {
  text = f.String("text", text);
  size = f.Float("size", size);
  color = f.Color("color", color);
  // Likewise, without their fields face and align return to Display and Center, whatever was set
  // before.
  face = ParseFace(f);
  align = ParseAlign(f);
  outline = f.Float("outline", outline);
  outlineColor = f.Color("outlineColor", outlineColor);
  order = f.Int("order", order);
  billboard = f.Bool("billboard", billboard);
  visible = f.Bool("visible", visible);
}

}  // namespace engine::render

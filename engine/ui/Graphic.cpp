/*
 * Reads pictures and texts from prefab fields and turns them into draw commands. Emit takes the
 * object's frame, the alpha of the groups above and the pixels per canvas unit, and appends a
 * command in window pixels, so the painter needs no layout knowledge. MeasureText serves both
 * layout and the shrinking of best-fit texts.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <map>

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace engine::ui {

// Names must match exactly, including case. On an unknown name the output is left as it was, so
// the caller keeps its old anchor.
bool ParseTextAnchor(const std::string& name, TextAnchor& out) {
  static const std::map<std::string, TextAnchor> names = {
      {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight},
  };
  auto it = names.find(name);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

void Graphic::ReadFields(const Fields& f) {
  color = f.Color("color", color);
  raycastTarget = f.Bool("raycast", raycastTarget);
}

static Rect ToPixels(const Frame& frame, float sf) {
  Rect r = frame.CanvasRect();
  return {r.min * sf, r.max * sf};
}

void Image::ReadFields(const Fields& f) {
  Graphic::ReadFields(f);
  sprite = f.String("sprite", sprite);
  cornerRadius = f.Float("radius", cornerRadius);
  preserveAspect = f.Bool("preserveAspect", preserveAspect);
  // Giving "fill" at all is what makes the image a filled one, even with a value of 1.
  if (f.Has("fill")) {
    filled = true;
    fillAmount = f.Float("fill");
  }
  std::string m = f.String("fillMethod", "horizontal");
  if (m == "horizontal") fillMethod = FillMethod::Horizontal;
  else if (m == "vertical") fillMethod = FillMethod::Vertical;
  else if (m == "radial") fillMethod = FillMethod::Radial360;
  else f.Fail("fillMethod", "expected horizontal, vertical or radial");
  fillOrigin = f.Int("fillOrigin", fillOrigin);
  outlineColor = f.Color("outline", glm::vec4(0.f));
  // An outline colour alone is enough to get a 4 unit outline. Without one the width is 0 and the
  // colour transparent, whatever was set before.
  outlineWidth = f.Float("outlineWidth", f.Has("outline") ? 4.f : 0.f);
  shadowOffset = f.Vec2("shadow", shadowOffset);
  // The faint black is used when a shadow offset is given without a colour of its own.
  shadowColor = f.Color("shadowColor", f.Has("shadow") ? glm::vec4(0, 0, 0, 0.35f) : shadowColor);
  gradientTop = f.Color("gradientTop", glm::vec4(0.f));
}

void Image::Emit(const Frame& frame, float alpha, float sf, std::vector<DrawCmd>& out) const {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Rect;
  c.rect = ToPixels(frame, sf);
  c.rotation = frame.rotation;
  c.color = color;
  c.color.a *= alpha;
  // The smaller axis is used so that corners and outlines do not swell when the scale is uneven,
  // and abs keeps mirrored objects positive. Scale (2, 1) at 0.5 pixels per unit turns a radius of
  // 20 into 10.
  float s = std::min(std::abs(frame.scale.x), std::abs(frame.scale.y)) * sf;
  c.radius = cornerRadius * s;
  c.sprite = sprite;
  c.preserveAspect = preserveAspect;
  c.filled = filled;
  c.fillMethod = fillMethod;
  c.fillOrigin = fillOrigin;
  // Clamped here and not on the field, so game code may set 1.2 and the bar is simply drawn full.
  c.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
  c.outlineColor = outlineColor;
  c.outlineColor.a *= alpha;
  c.outlineWidth = outlineWidth * s;
  c.shadowOffset = shadowOffset * s;
  c.shadowColor = shadowColor;
  c.shadowColor.a *= alpha;
  c.gradientTop = gradientTop;
  c.gradientTop.a *= alpha;
  c.source = gameObject();
  out.push_back(std::move(c));
}

void Text::ReadFields(const Fields& f) {
  Graphic::ReadFields(f);
  text = f.String("text", text);
  fontSize = f.Float("size", fontSize);
  bold = f.Bool("bold", bold);
  if (f.Has("align") && !ParseTextAnchor(f.String("align"), alignment)) f.Fail("align", "unknown text anchor");
  wrap = f.Bool("wrap", wrap);
  bestFit = f.Bool("bestFit", bestFit);
  outlineColor = f.Color("outline", glm::vec4(0.f));
  outlineWidth = f.Float("outlineWidth", f.Has("outline") ? 3.f : 0.f);
  shadowOffset = f.Vec2("shadow", shadowOffset);
  shadowColor = f.Color("shadowColor", f.Has("shadow") ? glm::vec4(0, 0, 0, 0.45f) : shadowColor);
}

// The fallback takes 0.55 of the size per character, 0.6 in bold, and 1.2 per line. "Hi\nyou" at
// 20 regular gives 3 * 11 = 33 wide and 2 * 24 = 48 high.
glm::vec2 Text::MeasureText(const std::string& s, float px, bool isBold) {
  if (measure) return measure(s, px, isBold);
  // Without a font atlas (headless without a renderer): an average glyph width.
  float widest = 0.f, lines = 1.f, cur = 0.f;
  for (char ch : s) {
    if (ch == '\n') {
      widest = std::max(widest, cur);
      cur = 0.f;
      lines += 1.f;
      continue;
    }
    // Only the first byte of a character adds width, so an accented letter of two bytes counts
    // once.
    if ((static_cast<unsigned char>(ch) & 0xC0) == 0x80) continue;  // UTF-8 continuation
    cur += px * (isBold ? 0.6f : 0.55f);
  }
  // The last line has no line break after it, so its width is compared here.
  widest = std::max(widest, cur);
  return {widest, lines * px * 1.2f};
}

// In the text's own units, before any scale. Only written line breaks count: no box width is
// passed, so wrapping does not add height.
glm::vec2 Text::PreferredSize() const { return MeasureText(text, fontSize, bold); }

void Text::Emit(const Frame& frame, float alpha, float sf, std::vector<DrawCmd>& out) const {
  // An empty text draws nothing, but its object stays in the display list and can still be hit.
  if (text.empty()) return;
  DrawCmd c;
  c.kind = DrawCmd::Kind::Text;
  c.rect = ToPixels(frame, sf);
  c.rotation = frame.rotation;
  c.color = color;
  c.color.a *= alpha;
  // Letters follow the vertical scale alone, so stretching an object sideways widens its box and
  // not its text.
  float s = std::abs(frame.scale.y) * sf;
  c.fontSize = fontSize * s;
  // Shrinks and does not enlarge: a line needing 300 pixels in a 200 pixel box goes from size 30
  // to 20. Wrapped text is left alone, and boxes of a pixel or less are skipped so the size does
  // not collapse. Outline and shadow keep their unshrunk width.
  if (bestFit && !wrap && c.rect.size().x > 1.f) {
    glm::vec2 need = MeasureText(text, c.fontSize, bold);
    if (need.x > c.rect.size().x) c.fontSize *= c.rect.size().x / need.x;
  }
  c.text = text;
  c.bold = bold;
  c.align = alignment;
  c.wrap = wrap;
  c.outlineColor = outlineColor;
  c.outlineColor.a *= alpha;
  c.outlineWidth = outlineWidth * s;
  c.shadowOffset = shadowOffset * s;
  c.shadowColor = shadowColor;
  c.shadowColor.a *= alpha;
  c.source = gameObject();
  out.push_back(std::move(c));
}

}  // namespace engine::ui

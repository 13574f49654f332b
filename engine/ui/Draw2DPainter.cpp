/*
 * Turns the interface's draw commands into calls on the renderer's 2D layer. Paint opens a layer,
 * sends the commands through PaintOne in list order and closes it; later commands cover earlier
 * ones. PaintFrame decides whether that happens now or when the recorded output is read. UseDraw2D
 * connects the painter and the font measuring to the interface system.
 */
#include "engine/ui/Draw2DPainter.h"

#include <algorithm>
#include <map>

#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

namespace r = engine::render;

namespace {

r::Rect ToR(const Rect& a) { return {a.min.x, a.min.y, a.max.x - a.min.x, a.max.y - a.min.y}; }

// An unfilled command gets the default fill. Origin 1 reverses the direction of a horizontal or
// vertical fill, other values mean left to right or bottom to top, and a radial fill ignores it.
r::Fill ToFill(const DrawCmd& c) {
  if (!c.filled) return {};
  r::Fill f;
  f.amount = c.fillAmount;
  switch (c.fillMethod) {
    case FillMethod::Radial360:
      f.method = r::FillMethod::Radial360;
      break;
    case FillMethod::Horizontal:
      f.method = c.fillOrigin == 1 ? r::FillMethod::RightToLeft : r::FillMethod::LeftToRight;
      break;
    case FillMethod::Vertical:
      f.method = c.fillOrigin == 1 ? r::FillMethod::TopToBottom : r::FillMethod::BottomToTop;
      break;
  }
  return f;
}

// The cache holds its textures for the rest of the run, so a name is loaded once and later changes
// to the picture are not picked up.
std::shared_ptr<r::Texture> Sprite(const std::string& name) {
  // Missing pictures are reported once by the loader; remember the miss too.
  static std::map<std::string, std::shared_ptr<r::Texture>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto tex = r::Texture::Load(name);
  cache[name] = tex;
  return tex;
}

void PaintRect(const DrawCmd& c) {
  r::Rect rect = ToR(c.rect);
  // Caps the radius at half the shorter side: a 200 x 60 box asking for 50 gets 30, which makes
  // round ends.
  float radius = std::min(c.radius, std::min(rect.w, rect.h) * 0.5f);
  if (c.shadowColor.a > 0.f && c.shadowOffset != glm::vec2(0.f)) {
    r::Rect s = rect;
    s.x += c.shadowOffset.x;
    s.y += c.shadowOffset.y;
    r::Draw2D::FillRect(s, c.shadowColor, radius, ToFill(c));
  }
  if (c.outlineWidth > 0.f && c.outlineColor.a > 0.f) {
    float w = c.outlineWidth;
    // The outline is a larger box under the body, so the body must be drawn after it. It takes no
    // fill, so a half-empty bar keeps its full frame, and the added radius keeps both corners
    // concentric.
    r::Draw2D::FillRect({rect.x - w, rect.y - w, rect.w + 2 * w, rect.h + 2 * w}, c.outlineColor, radius + w);
  }
  if (!c.sprite.empty()) {
    // A picture that fails to load falls through to the plain coloured box below. One that loads
    // returns early and gets no gloss.
    if (auto tex = Sprite(c.sprite)) {
      r::Rect dst = rect;
      if (c.preserveAspect && tex->width() > 0 && tex->height() > 0) {
        float aspect = static_cast<float>(tex->width()) / tex->height();
        // Compares shapes to find the side with room to spare, then centres the picture on it. A
        // square picture in a 200 x 100 box becomes 100 wide and moves 50 to the right.
        if (dst.w / dst.h > aspect) {
          float w = dst.h * aspect;
          dst.x += (dst.w - w) * 0.5f;
          dst.w = w;
        } else {
          float h = dst.w / aspect;
          dst.y += (dst.h - h) * 0.5f;
          dst.h = h;
        }
      }
      r::Draw2D::Image(*tex, dst, c.color, radius, ToFill(c));
      return;
    }
  }
  r::Draw2D::FillRect(rect, c.color, radius, ToFill(c));
  if (c.gradientTop.a > 0.f) {
    // A gloss over the upper part: reads as a raised, pressable surface.
    float inset = std::max(2.f, radius * 0.25f);
    // Y grows upwards, so the upper half starts at the middle. A 200 x 100 box of radius 20 has
    // inset 5 and gets a 190 x 45 gloss with radius 15.
    r::Rect g{rect.x + inset, rect.y + rect.h * 0.5f, rect.w - 2 * inset, rect.h * 0.5f - inset};
    r::Draw2D::FillRect(g, c.gradientTop, std::max(0.f, radius - inset), ToFill(c));
  }
}

void PaintText(const DrawCmd& c) {
  r::TextStyle st;
  st.face = c.bold ? r::FontFace::Display : r::FontFace::Bold;
  st.size = c.fontSize;
  st.color = c.color;
  // The anchor's number is read as row * 3 + column: 5 gives column 2 and row 1, so right and
  // middle. The order of the TextAnchor values must stay in step with this.
  int col = static_cast<int>(c.align) % 3, row = static_cast<int>(c.align) / 3;
  st.align = col == 0 ? r::HAlign::Left : col == 1 ? r::HAlign::Center : r::HAlign::Right;
  st.valign = row == 0 ? r::VAlign::Top : row == 1 ? r::VAlign::Middle : r::VAlign::Bottom;
  st.wrap = c.wrap;
  st.outline = c.outlineWidth;
  st.outlineColor = c.outlineColor;
  r::Rect box = ToR(c.rect);
  if (c.shadowColor.a > 0.f && c.shadowOffset != glm::vec2(0.f)) {
    // The outline takes the shadow's colour too, so the shadow has the shape of the outlined
    // letters.
    r::TextStyle sh = st;
    sh.color = c.shadowColor;
    sh.outlineColor = c.shadowColor;
    r::Draw2D::Text(c.text, {box.x + c.shadowOffset.x, box.y + c.shadowOffset.y, box.w, box.h}, sh);
  }
  r::Draw2D::Text(c.text, box, st);
}

}  // namespace

void Draw2DPainter::PaintOne(const DrawCmd& c) {
  if (c.kind == DrawCmd::Kind::Text) PaintText(c);
  else PaintRect(c);
}

void Draw2DPainter::Paint(const std::vector<DrawCmd>& cmds, int, int) {
  // One layer above anything else drawn in 2D: the list is already in sorting order.
  r::Draw2D::Begin(1000);
  for (const DrawCmd& c : cmds) PaintOne(c);
  r::Draw2D::End();
}

void Draw2DPainter::PaintFrame(const std::function<std::vector<DrawCmd>()>& build, int screenWidth, int screenHeight) {
  if (r::Renderer::drawing()) {
    Paint(build(), screenWidth, screenHeight);
    return;
  }
  // The build function is copied because it runs after this call has returned, and the list then
  // shows the interface as it is at reading time. The painter must still be alive by then.
  r::Draw2D::RecordOnRead(this, [this, build, screenWidth, screenHeight] { Paint(build(), screenWidth, screenHeight); });
}

// Picks faces by the same bold rule as PaintText; if the two differed, measured widths would not
// match the drawn text.
void UseFontMetrics() {
  Text::measure = [](const std::string& s, float px, bool bold) {
    return r::Draw2D::MeasureText(s, bold ? r::FontFace::Display : r::FontFace::Bold, px);
  };
}

void UseDraw2D() {
  // Static because the interface system keeps a plain pointer to it.
  static Draw2DPainter painter;
  UseFontMetrics();
  UISystem::Install();
  UISystem::Instance().SetPainter(&painter);
}

}  // namespace engine::ui

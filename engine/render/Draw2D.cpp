#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Time.h"

namespace engine::render {

namespace {

struct State {
  std::vector<Draw2D::Vertex> vertices;
  std::vector<Draw2D::Batch> batches;
  std::vector<Draw2D::Layer> layers;
  std::vector<int> layerStack;
  std::vector<Rect> clips;
  int current = -1;
  std::vector<Draw2D::Vertex>* sink = nullptr;
  long long frame = -1;
  std::vector<std::pair<const void*, std::function<void()>>> onRead;  // of frame `onReadFrame`
  long long onReadFrame = -1;
};

State& S() {
  static State s;
  return s;
}

void ClearLists();

// Layers of an earlier frame that nobody drew (no renderer in this run) are dropped when the
// next frame starts recording, so a long headless run never piles them up (frames under a
// full-screen ad included: they are not game frames, but they draw).
void StartRecording() {
  State& s = S();
  if (s.frame == Time::drawnFrames) return;
  s.frame = Time::drawnFrames;
  if (!s.sink) ClearLists();
}

int CurrentLayer() {
  StartRecording();
  State& s = S();
  if (s.current < 0) {  // drawing outside Begin/End goes to an implicit layer 0
    s.layers.push_back({0, static_cast<int>(s.layers.size())});
    s.current = static_cast<int>(s.layers.size()) - 1;
  }
  return s.current;
}

// Batch for the next quad: continue the last one if nothing that needs a state change differs.
void Reserve(const Texture* tex) {
  State& s = S();
  if (s.sink) return;
  int layer = CurrentLayer();
  bool clipped = !s.clips.empty();
  Rect clip = clipped ? s.clips.back() : Rect{};
  if (!s.batches.empty()) {
    auto& b = s.batches.back();
    if (b.layer == layer && b.texture == tex && b.clipped == clipped &&
        (!clipped || (b.clip.x == clip.x && b.clip.y == clip.y && b.clip.w == clip.w && b.clip.h == clip.h))) {
      b.count += 6;
      return;
    }
  }
  s.batches.push_back({layer, tex, clipped, clip, static_cast<uint32_t>(s.vertices.size()), 6});
}

struct Corner {
  float x, y, u, v;
};

// Two triangles over [x0,x1]x[y0,y1] of a shape centred at (cx, cy).
void Quad(const Corner& a, const Corner& b, Color c, float cx, float cy, float hw, float hh, float radius, float mode) {
  auto vtx = [&](float x, float y, float u, float v) {
    return Draw2D::Vertex{x, y, u, v, x - cx, y - cy, c.r, c.g, c.b, c.a, hw, hh, radius, mode};
  };
  auto& out = S().sink ? *S().sink : S().vertices;
  Draw2D::Vertex v00 = vtx(a.x, a.y, a.u, a.v), v10 = vtx(b.x, a.y, b.u, a.v), v11 = vtx(b.x, b.y, b.u, b.v),
                 v01 = vtx(a.x, b.y, a.u, b.v);
  out.push_back(v00);
  out.push_back(v10);
  out.push_back(v11);
  out.push_back(v00);
  out.push_back(v11);
  out.push_back(v01);
}

// The part of the rectangle swept clockwise from twelve o'clock through `a` of a turn: a fan
// of triangles from the centre to the edge, two per batch slot. Every vertex carries the whole
// rect's centre and size, so rounded corners stay round.
void RadialShape(const Texture* tex, const Rect& r, Color c, float radius, float a, const Rect& uv) {
  constexpr int kFullTurn = 48;  // segments of a whole turn
  int n = std::max(2, static_cast<int>(std::ceil(kFullTurn * a)));
  n += n % 2;
  const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, hw = r.w * 0.5f, hh = r.h * 0.5f;
  const float rad = std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f);
  float wu = 0.f, wv = 0.f;
  if (!tex) Font::WhiteUV(wu, wv);
  auto vtx = [&](float x, float y) {
    float u = tex ? uv.x + uv.w * (x - r.x) / r.w : wu, v = tex ? uv.y + uv.h * (y - r.y) / r.h : wv;
    return Draw2D::Vertex{x, y, u, v, x - cx, y - cy, c.r, c.g, c.b, c.a, hw, hh, rad, tex ? 0.f : 2.f};
  };
  // Where the ray at angle t (0 up, clockwise; y grows upward) leaves the rectangle.
  auto edge = [&](float t) {
    float dx = std::sin(t), dy = std::cos(t);
    float k = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
    return vtx(cx + dx * k, cy + dy * k);
  };
  auto& out = S().sink ? *S().sink : S().vertices;
  const float sweep = 2.f * 3.14159265f * a;
  const Draw2D::Vertex centre = vtx(cx, cy);
  for (int i = 0; i < n; i += 2) {
    Reserve(tex);
    for (int k = 0; k < 2; ++k) {
      out.push_back(centre);
      out.push_back(edge(sweep * static_cast<float>(i + k) / n));
      out.push_back(edge(sweep * static_cast<float>(i + k + 1) / n));
    }
  }
}

void Shape(const Texture* tex, const Rect& r, Color c, float radius, Fill fill, const Rect& uv) {
  if (r.w <= 0.f || r.h <= 0.f || c.a <= 0.f) return;
  float a = std::clamp(fill.amount, 0.f, 1.f);
  if (fill.method != FillMethod::None && a <= 0.f) return;
  // Cut the quad, keep the whole rect's centre and size for the corner distance.
  float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
  switch (fill.method) {
    case FillMethod::LeftToRight: x1 = r.x + r.w * a; break;
    case FillMethod::RightToLeft: x0 = r.x + r.w * (1.f - a); break;
    case FillMethod::BottomToTop: y1 = r.y + r.h * a; break;
    case FillMethod::TopToBottom: y0 = r.y + r.h * (1.f - a); break;
    case FillMethod::Radial360:
      if (a < 0.999f) return RadialShape(tex, r, c, radius, a, uv);
      break;
    case FillMethod::None: break;
  }
  auto U = [&](float x) { return uv.x + uv.w * (x - r.x) / r.w; };
  auto V = [&](float y) { return uv.y + uv.h * (y - r.y) / r.h; };
  float rad = std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f);
  Reserve(tex);
  if (tex) {
    Quad({x0, y0, U(x0), V(y0)}, {x1, y1, U(x1), V(y1)}, c, r.x + r.w * 0.5f, r.y + r.h * 0.5f, r.w * 0.5f, r.h * 0.5f,
         rad, 0.f);
  } else {
    float wu, wv;
    Font::WhiteUV(wu, wv);
    Quad({x0, y0, wu, wv}, {x1, y1, wu, wv}, c, r.x + r.w * 0.5f, r.y + r.h * 0.5f, r.w * 0.5f, r.h * 0.5f, rad, 2.f);
  }
}

// One line of text: [begin, end) of the string. Lines break at '\n' and, with a width, at the
// last space that fits (a word longer than the width stays whole on its own line).
struct Line {
  size_t begin, end, next;
  float width;
};

float Advance(Font& f, std::string_view t, size_t b, size_t e) {
  float w = 0.f;
  uint32_t prev = 0;
  for (size_t i = b; i < e;) {
    uint32_t cp = NextCodepoint(t, i);
    if (prev) w += f.Kerning(prev, cp);
    w += f.GetGlyph(cp).advance;
    prev = cp;
  }
  return w;
}

Line NextLine(Font& f, std::string_view t, size_t start, float maxWidthEm) {
  size_t nl = t.find('\n', start);
  size_t hardEnd = nl == std::string_view::npos ? t.size() : nl;
  size_t hardNext = nl == std::string_view::npos ? t.size() : nl + 1;
  if (maxWidthEm <= 0.f) return {start, hardEnd, hardNext, Advance(f, t, start, hardEnd)};
  float w = 0.f;
  uint32_t prev = 0;
  size_t lastSpace = std::string_view::npos;
  for (size_t i = start; i < hardEnd;) {
    size_t at = i;
    uint32_t cp = NextCodepoint(t, i);
    float adv = (prev ? f.Kerning(prev, cp) : 0.f) + f.GetGlyph(cp).advance;
    if (cp == ' ') lastSpace = at;
    if (w + adv > maxWidthEm && cp != ' ' && lastSpace != std::string_view::npos) {
      return {start, lastSpace, lastSpace + 1, Advance(f, t, start, lastSpace)};
    }
    w += adv;
    prev = cp;
  }
  return {start, hardEnd, hardNext, w};
}

}  // namespace

void Draw2D::Begin(int sortingOrder) {
  StartRecording();
  State& s = S();
  s.layerStack.push_back(s.current);
  s.layers.push_back({sortingOrder, static_cast<int>(s.layers.size())});
  s.current = static_cast<int>(s.layers.size()) - 1;
}

void Draw2D::End() {
  State& s = S();
  if (s.layerStack.empty()) return;
  s.current = s.layerStack.back();
  s.layerStack.pop_back();
}

void Draw2D::FillRect(const Rect& r, Color c, float cornerRadius, Fill fill) {
  Shape(nullptr, r, c, cornerRadius, fill, {0, 0, 1, 1});
}

void Draw2D::Image(const Texture& tex, const Rect& r, Color tint, float cornerRadius, Fill fill, const Rect& uv) {
  Shape(&tex, r, tint, cornerRadius, fill, uv);
}

glm::vec2 Draw2D::MeasureText(std::string_view t, FontFace face, float size, float maxWidth, float lineSpacing) {
  Font& f = Font::Get(face);
  float maxEm = maxWidth > 0.f ? maxWidth / size : 0.f;
  float widest = 0.f;
  int lines = 0;
  for (size_t at = 0; at < t.size() || lines == 0;) {
    Line l = NextLine(f, t, at, maxEm);
    widest = std::max(widest, l.width);
    ++lines;
    at = l.next;
    if (l.next >= t.size()) break;
  }
  if (!t.empty() && t.back() == '\n') ++lines;
  float h = (f.ascent() - f.descent()) + (lines - 1) * f.lineHeight() * lineSpacing;
  return {widest * size, h * size};
}

void Draw2D::Text(std::string_view t, const Rect& box, const TextStyle& st) {
  if (t.empty() || st.size <= 0.f || st.color.a <= 0.f) return;
  Font& f = Font::Get(st.face);
  if (!f.loaded()) return;
  const float size = st.size;
  const float maxEm = st.wrap && box.w > 0.f ? box.w / size : 0.f;
  const float lineH = f.lineHeight() * st.lineSpacing * size;
  // Count lines for vertical placement.
  int lines = 0;
  for (size_t at = 0;;) {
    Line l = NextLine(f, t, at, maxEm);
    ++lines;
    at = l.next;
    if (at >= t.size()) break;
  }
  // Centre on the capital height so single words sit in the middle of buttons.
  float baseline;
  switch (st.valign) {
    case VAlign::Top: baseline = box.y + box.h - f.ascent() * size; break;
    case VAlign::Bottom: baseline = box.y - f.descent() * size + (lines - 1) * lineH; break;
    default: {
      float block = (lines - 1) * lineH + f.capHeight() * size;
      baseline = box.y + box.h * 0.5f + block * 0.5f - f.capHeight() * size;
    }
  }
  const float dpe = Font::DistanceScalePerEm();
  // A glyph's quad reaches the field's whole range past its outline; a pass needs its own edge
  // and half that range for the smoothing (a pixel or more once the text is 16 px). Large
  // damage numbers cover a good part of the frame: the fill pass's quads are a third smaller.
  const float reach = Font::DistanceReachEm();
  auto pass = [&](Color c, float outlinePx) {
    float threshold = outlinePx / size * dpe;  // distance-field offset of the edge
    const float inset = std::max(0.f, reach * 0.5f - outlinePx / size);
    float y = baseline;
    for (size_t at = 0;;) {
      Line l = NextLine(f, t, at, maxEm);
      float x = st.align == HAlign::Left    ? box.x
                : st.align == HAlign::Right ? box.x + box.w - l.width * size
                                            : box.x + (box.w - l.width * size) * 0.5f;
      uint32_t prev = 0;
      for (size_t i = l.begin; i < l.end;) {
        uint32_t cp = NextCodepoint(t, i);
        if (prev) x += f.Kerning(prev, cp) * size;
        const Glyph& g = f.GetGlyph(cp);
        if (g.visible) {
          Reserve(nullptr);
          // The atlas's rectangle shrinks with the quad: texel for texel the same field.
          const float du = (g.u1 - g.u0) * inset / (g.x1 - g.x0), dv = (g.v1 - g.v0) * inset / (g.y1 - g.y0);
          Quad({x + (g.x0 + inset) * size, y + (g.y0 + inset) * size, g.u0 + du, g.v0 + dv},
               {x + (g.x1 - inset) * size, y + (g.y1 - inset) * size, g.u1 - du, g.v1 - dv}, c, 0, 0, 0, 0, threshold,
               1.f);
        }
        x += g.advance * size;
        prev = cp;
      }
      y -= lineH;
      at = l.next;
      if (at >= t.size()) break;
    }
  };
  if (st.outline > 0.f && st.outlineColor.a > 0.f) pass(WithAlpha(st.outlineColor, st.outlineColor.a * st.color.a), st.outline);
  pass(st.color, 0.f);
}

void Draw2D::PushClip(const Rect& r) {
  StartRecording();
  State& s = S();
  Rect c = r;
  if (!s.clips.empty()) {
    const Rect& p = s.clips.back();
    float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
    float x1 = std::min(c.x + c.w, p.x + p.w), y1 = std::min(c.y + c.h, p.y + p.h);
    c = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  s.clips.push_back(c);
}

void Draw2D::PopClip() {
  if (!S().clips.empty()) S().clips.pop_back();
}

void Draw2D::RecordOnRead(const void* source, std::function<void()> record) {
  State& s = S();
  if (s.onReadFrame != Time::drawnFrames) s.onRead.clear();
  s.onReadFrame = Time::drawnFrames;
  std::erase_if(s.onRead, [&](const auto& r) { return r.first == source; });
  s.onRead.emplace_back(source, std::move(record));
}

namespace {
// A read sees this frame's lists: an earlier frame's that nobody drew are dropped first.
void RunPendingRecordings() {
  State& s = S();
  if (!s.sink) StartRecording();
  if (s.onRead.empty()) return;
  auto pending = std::move(s.onRead);
  s.onRead.clear();
  if (s.onReadFrame != Time::drawnFrames) return;  // an earlier frame's, never read
  for (auto& record : pending) record.second();
}
}  // namespace

const std::vector<Draw2D::Vertex>& Draw2D::vertices() {
  RunPendingRecordings();
  return S().vertices;
}
const std::vector<Draw2D::Batch>& Draw2D::batches() {
  RunPendingRecordings();
  return S().batches;
}
const std::vector<Draw2D::Layer>& Draw2D::layers() {
  RunPendingRecordings();
  return S().layers;
}

void Draw2D::Clear() {
  ClearLists();
  S().onRead.clear();
}

namespace {
void ClearLists() {
  State& s = S();
  // clear() keeps capacity: a steady interface allocates nothing frame to frame.
  s.vertices.clear();
  s.batches.clear();
  s.layers.clear();
  s.layerStack.clear();
  s.clips.clear();
  s.current = -1;
  s.frame = Time::drawnFrames;
}
}  // namespace

const Texture& Draw2D::WhiteTexture() { return Font::Atlas(); }

void Draw2D::BeginCapture(std::vector<Vertex>* sink) { S().sink = sink; }
void Draw2D::EndCapture() { S().sink = nullptr; }

}  // namespace engine::render

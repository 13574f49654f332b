#pragma once
// The 2D layer of the interface: filled (rounded) rectangles, images and text in window
// pixels, origin at the bottom-left like engine::Input's pointer positions.
//
// Calls only record into a batch (no GL here, so interface code and its tests run headless
// without a GPU). The renderer draws every recorded layer after the 3D scene, in sorting
// order (ties in call order), then clears them for the next frame.
//
//   Draw2D::Begin(canvasSortingOrder);
//   Draw2D::FillRect({20, 20, 200, 60}, {0.1f, 0.1f, 0.1f, 0.8f}, 12.f);
//   Draw2D::Text("PLAY", {20, 20, 200, 60}, {.face = FontFace::Display, .size = 40});
//   Draw2D::End();
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine::render {

// x, y is the bottom-left corner, in window pixels.
struct Rect {
  float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Fill amount of an image: the part of the rect that is shown, cut along one axis; the
// shape (rounded corners) stays that of the whole rect, as a filled bar should look.
// Radial360: a clockwise sweep from twelve o'clock about the rectangle's centre (timers).
enum class FillMethod { None, LeftToRight, RightToLeft, BottomToTop, TopToBottom, Radial360 };
struct Fill {
  FillMethod method = FillMethod::None;
  float amount = 1.f;  // 0..1
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  FontFace face = FontFace::Regular;
  float size = 24.f;  // pixel height of a line (em size)
  Color color = colors::white;
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = false;       // break lines at spaces to fit the box width
  float outline = 0.f;     // outline width in pixels, 0 for none
  Color outlineColor = colors::black;
  float lineSpacing = 1.f; // multiple of the font's line height
};

class Draw2D {
 public:
  // A layer; layers draw in ascending order, equal orders in the order they began.
  static void Begin(int sortingOrder = 0);
  static void End();

  static void FillRect(const Rect& r, Color c, float cornerRadius = 0.f, Fill fill = {});
  // A texture stretched over the rect; uv is the part of the texture shown (0..1, y up).
  static void Image(const Texture& tex, const Rect& r, Color tint = colors::white, float cornerRadius = 0.f,
                    Fill fill = {}, const Rect& uv = {0.f, 0.f, 1.f, 1.f});
  // Text laid out inside the box with the style's alignment; '\n' breaks lines.
  static void Text(std::string_view utf8, const Rect& box, const TextStyle& style);
  // Width and height of the text block (no wrapping unless maxWidth > 0).
  static glm::vec2 MeasureText(std::string_view utf8, FontFace face, float size, float maxWidth = 0.f,
                               float lineSpacing = 1.f);

  // Scissor: later calls of this layer draw only inside the rect (nested clips intersect).
  static void PushClip(const Rect& r);
  static void PopClip();

  // Records `record` only when someone reads this frame's lists (vertices(), batches(),
  // layers()): with no renderer in the run nobody does, and the interface's texts are
  // never laid out into glyphs. A recording still waiting when the next frame starts, or
  // when the lists are cleared, is dropped, as a recorded layer would be; a later one of
  // the same `source` replaces it (frame numbers restart when the engine is reset).
  static void RecordOnRead(const void* source, std::function<void()> record);

  // ---- for the renderer and tests ----
  struct Vertex {
    float x, y;           // window pixels
    float u, v;           // texture coordinates
    float lx, ly;         // position relative to the shape's centre, pixels (rounded corners)
    float r, g, b, a;
    float halfW, halfH;   // half size of the whole shape
    float radius;         // corner radius in pixels
    float mode;           // 0 image, 1 distance-field text, 2 plain colour (reads no texture)
  };
  struct Batch {
    int layer;            // index into layers()
    const Texture* texture;  // null for plain colour
    bool clipped;
    Rect clip;
    uint32_t first, count;  // vertices (6 per quad)
  };
  struct Layer {
    int sortingOrder;
    int sequence;
  };
  static const std::vector<Vertex>& vertices();
  static const std::vector<Batch>& batches();
  static const std::vector<Layer>& layers();
  // Forget this frame's layers (the renderer calls it after drawing; tests between cases).
  static void Clear();
  // Texture of white pixels, used for plain colour quads.
  static const Texture& WhiteTexture();
  // While capturing, shapes and text go to `sink` instead of a layer (the renderer lays out
  // world-space widgets with the same code, then moves them into the world).
  static void BeginCapture(std::vector<Vertex>* sink);
  static void EndCapture();
};

}  // namespace engine::render

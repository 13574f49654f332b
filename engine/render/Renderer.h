#pragma once
// Draws the world each frame (an EngineSystem: Render() runs in the engine's render phase),
// then the 2D layers when the window presents. Without GL it is the null renderer: it keeps
// the per-frame bookkeeping (the 2D layers are cleared each frame) and draws nothing, so
// logic tests and headless runs never need a GPU.
//
// One frame, in order, each a single pass with its state set once:
//   opaque meshes (instanced per primitive) -> sky gradient where none drew -> blob shadows
//   -> transparent meshes, far to near -> lines, particles, flashes -> world-space widgets
//   -> 2D layers in sorting order.
// Multisampled, the frame is resolved before the world-space widgets: they and the 2D layers
// smooth their own edges, so they draw on the single-sample frame.
//
// In a window the first picture is the one a player waits for: frames with nothing of the
// world (no camera: the splash) go straight into the window's framebuffer with the
// interface's textured program alone, the first before the frame target exists, and with no
// copy. Meanwhile each frame after the first warms one thing: the other programs and the
// target, the copy to the window, then each pass of the world drawn once in its own state, so
// that a software driver has compiled its shader variants before a frame needs them (a
// frame that draws the world ends the warming: what is left compiles as it is used).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Engine.h"

namespace engine::render {

struct FrameStats {
  int drawCalls = 0;
  int meshes = 0;  // drawn
  int culled = 0;  // left out: wholly outside the view
  int triangles = 0;  // of the meshes drawn (opaque and transparent), before culling by the driver
  int worldWidgets = 0;
  bool sky = false;  // the sky gradient drew: not when an opaque box or plane fills the view
  int particles = 0;
  int vertices2D = 0;
};

class Renderer : public EngineSystem {
 public:
  // With gl, a GL 3.3 core or OpenGL ES 3.0 context must be current. forWindow: the frames
  // are shown in a window (see above: the first frame, and the warming after it).
  explicit Renderer(bool gl, bool forWindow = false);
  ~Renderer() override;

  bool hasGL() const { return gl_ != nullptr; }
  // Whether any renderer draws pictures in this run: work done only for the picture (fades,
  // say) can be skipped in headless runs without GL, which must run as fast as they can.
  static bool drawing() { return liveGl_ > 0; }
  // Size of the frame target in pixels (the drawable size of the window).
  void Resize(int width, int height);
  // Multisampled edges (0 or 1: none); the driver's maximum bounds it.
  void SetSamples(int samples);
  int samples() const { return samples_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Render() override;
  // The interface layers over the frame, then they are cleared.
  void RenderOverlay();
  // Shown frames stay readable (ReadPixels after the window's swap): a multisampled window
  // frame then keeps its own resolve target and copy, instead of resolving into the window.
  void KeepFrames();
  // Copy the frame target to the window's framebuffer (0); nothing after a frame drawn or
  // resolved there.
  void BlitToWindow(int windowWidth, int windowHeight);
  // The last frame went straight into the window (it has no copy to read).
  bool drewToWindow() const { return toWindow_; }
  // Programs and pass states not yet drawn with once (0 when warm, or not in a window).
  int coldSteps() const;
  // The finished frame, RGBA, top row first (as image files store it). False without GL.
  bool ReadPixels(std::vector<uint8_t>& rgba);

  const FrameStats& stats() const { return stats_; }

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
  static inline int liveGl_ = 0;
  int width_ = 540, height_ = 960;
  int samples_ = 0;
  bool forWindow_ = false;
  bool toWindow_ = false;
  FrameStats stats_;
};

// Writes RGBA pixels (top row first) as a PNG; false on failure (logged).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine::render

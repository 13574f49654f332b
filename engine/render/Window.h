#pragma once
// The game's window and its GL context, or none.
//   Windowed:            an SDL2 window (portrait 540x960 by default, resizable, high-DPI,
//                        F11 toggles fullscreen) with an OpenGL 3.3 core context, or an
//                        OpenGL ES 3.0 one (WindowOptions::api).
//   Headless, pictures:  no window on any screen: SDL's offscreen driver gives a GL context
//                        through EGL (Mesa llvmpipe), so frames can still be drawn and saved.
//   Headless, no GL:     no SDL video at all; the null renderer.
// PollEvents feeds engine::Input (mouse and touch as the pointer, keys as game keys) and
// raises the application's focus and pause events; Present draws the 2D layers and shows
// the frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FingerSlots.h"
#include "engine/render/Renderer.h"

struct SDL_Window;

namespace engine::render {

// The kind of GL context: desktop OpenGL 3.3 core, or OpenGL ES 3.0 as on a phone (through
// EGL; Mesa gives it in software too). The renderer is the same on both.
enum class GlApi { Core33, Es30 };

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool headless = false;
  bool gl = true;  // headless only: false gives the null renderer
  GlApi api = GlApi::Core33;
  bool fullscreen = false;
  // Windowed: shrink the size, keeping its shape, to fit the screen's usable area (a default
  // portrait 960 px window on a 768 px laptop screen would run off it).
  bool fitToDisplay = false;
  bool vsync = true;
  // Multisampled edges: -1 follows the quality tier in a window (4 at tier 2, 2 at tier 1,
  // none at tier 0: the frame target of a 600 MB phone is a quarter of its 4x one) and is none
  // headless (software rendering pays for every sample); pictures may ask for 4.
  int samples = -1;
  // Screenshot after Present in a window: shown frames are kept (a copy costs a frame's worth
  // of memory); otherwise a multisampled frame may be resolved straight into the window.
  bool keepFrames = false;
  std::string title = "Turnstrike";
  std::string iconFile;  // PNG shown by the desktop for the window; empty: none
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window (or not) and the renderer, and adds the renderer to the engine's
  // systems. False, with the reason in the log, when a window or GL was asked for and
  // cannot be had.
  bool Create(const WindowOptions& options);
  // Create in two steps, so that other start-up work can run beside the slow first one.
  // Open: the SDL window and its GL context only (or nothing for the null renderer); touches
  // neither the engine, the log nor the input, so another thread may meanwhile boot the game.
  // False with openError() when it cannot. Finish (on the same thread, after a successful
  // Open): the log lines Open kept, the renderer, its place among the engine's systems.
  bool Open(const WindowOptions& options);
  bool Finish();
  const std::string& openError() const { return openError_; }
  void Destroy();

  // Handles pending window events; false once the user asked to quit.
  bool PollEvents();
  // 2D layers over the frame, then the frame is shown (windowed) or kept (headless).
  void Present();
  // Writes the last presented frame as a PNG. False without GL or on a write error.
  bool Screenshot(const std::string& path);

  // Keeps a windowed run at the target rate when the swap does not wait for the screen
  // (no vsync, Xvfb) and returns the real seconds since the last call (at most 0.1); the
  // first call after the first picture was shown counts from when it was shown.
  float PaceFrame(int targetFps);

  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  bool hasWindow() const { return window_ != nullptr && !options_.headless; }
  bool hasGL() const { return renderer_ && renderer_->hasGL(); }
  Renderer* renderer() { return renderer_.get(); }
  // The context the driver gave, as its version string says ("OpenGL ES 3.2 Mesa ..."); empty
  // without GL.
  const std::string& contextName() const { return contextName_; }
  int width() const { return drawableW_; }
  int height() const { return drawableH_; }
  // The window's size in screen points the last time it was not fullscreen: what a player
  // who resized it wants back next time.
  int windowedWidth() const { return windowedW_; }
  int windowedHeight() const { return windowedH_; }

  // The first display SDL can open without printing errors: true when a windowed run can
  // work (DISPLAY or WAYLAND_DISPLAY set).
  static bool DisplayAvailable();

 private:
  void UpdateSize();
  void FitToDisplay();
  void ApplyQuality();
  void OnPointer(int phase, float x, float y, int id);
  void OnFinger(uint32_t type, int64_t finger, float x, float y);
  // Releases every finger and the mouse button: the window lost the input.
  void LiftPointers();
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlVideo_ = false;
  std::unique_ptr<Renderer> renderer_;
  bool fullscreen_ = false;
  bool mouseDown_ = false;
  FingerSlots fingers_;
  bool paused_ = false;
  int quality_ = -1;  // the tier the frame target was made for
  int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
  std::string contextName_;
  std::string openError_;
  std::vector<std::string> openNotes_;  // Open's log lines, written by Finish
  int windowedW_ = 0, windowedH_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t lastFrame_ = 0;
  bool shown_ = false;  // a frame has been shown in the window
};

}  // namespace engine::render

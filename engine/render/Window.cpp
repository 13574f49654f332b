#include "engine/render/Window.h"

#include <algorithm>
#include <cstdlib>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include "engine/io/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"

namespace engine::render {

Window::~Window() { Destroy(); }

namespace {
// The desktop's icon for the window (task bar, switcher). A missing or bad file only logs.
void SetIcon(SDL_Window* window, const std::string& file) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!px) {
    log::Warnf("window icon '{}': {}", file, stbi_failure_reason());
    return;
  }
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
  } else {
    log::Warnf("window icon: {}", SDL_GetError());
  }
  stbi_image_free(px);
}
}  // namespace

bool Window::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

bool Window::Create(const WindowOptions& o) {
  if (!Open(o)) {
    log::Error(openError_);
    return false;
  }
  return Finish();
}

bool Window::Open(const WindowOptions& o) {
  Destroy();
  options_ = o;
  shown_ = false;
  openError_.clear();
  openNotes_.clear();
  drawableW_ = windowW_ = windowedW_ = o.width;
  drawableH_ = windowH_ = windowedH_ = o.height;
  if (o.headless && !o.gl) return true;
  if (o.headless) {
    // Without this SDL tries x11 and wayland first and prints their errors; the variable
    // (not a hint) so that a driver named in the environment cannot put a window on a screen.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  // Touch is the pointer already; do not let SDL repeat it as mouse events.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  auto fail = [this](std::string what) {
    openError_ = std::move(what);
    Destroy();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("video: ") + SDL_GetError());
  sdlVideo_ = true;
  if (o.fitToDisplay && !o.headless) FitToDisplay();
  const bool es = o.api == GlApi::Es30;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // we draw into our own frame target
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.headless) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) return fail(std::string("window: ") + SDL_GetError());
  const char* wanted = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail(fmt::format("{} context: {}", wanted, SDL_GetError()));
  SDL_GL_MakeCurrent(window_, context_);
  // epoxy reads the context: ES versions count from 30, desktop ones from 33.
  if (epoxy_is_desktop_gl() == es || epoxy_gl_version() < (es ? 30 : 33))
    return fail(fmt::format("{} needed, the driver gives {}", wanted, reinterpret_cast<const char*>(glGetString(GL_VERSION))));
  if (!o.headless) SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  // Desktop version strings start with the number, ES ones with "OpenGL ES".
  std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  contextName_ = version.rfind("OpenGL", 0) == 0 ? version : "OpenGL " + version;
  openNotes_.push_back(fmt::format("video: {} driver, {} on {}", SDL_GetCurrentVideoDriver(), contextName_,
                                   reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  return true;
}

bool Window::Finish() {
  const WindowOptions& o = options_;
  for (const auto& note : openNotes_) log::Info(note);
  openNotes_.clear();
  if (o.headless && !o.gl) {
    renderer_ = std::make_unique<Renderer>(false);
    renderer_->Resize(o.width, o.height);
    Input::SetScreenSize(o.width, o.height);
    Engine::Instance().AddSystem(renderer_.get());
    return true;
  }
  // Here, not in Open: the image loader's settings are shared with the texture loader.
  if (!o.iconFile.empty()) SetIcon(window_, o.iconFile);
  try {
    renderer_ = std::make_unique<Renderer>(true, !o.headless);
    if (o.keepFrames) renderer_->KeepFrames();
  } catch (const std::exception& e) {
    log::Errorf("renderer: {}", e.what());
    Destroy();
    return false;
  }
  UpdateSize();
  if (o.samples >= 0 || o.headless) {
    try {
      renderer_->SetSamples(o.samples >= 0 ? o.samples : 0);
    } catch (const std::exception& e) {
      log::Warnf("multisampling off: {}", e.what());
      renderer_->SetSamples(0);
    }
  } else {
    ApplyQuality();
  }
  Engine::Instance().AddSystem(renderer_.get());
  if (o.fullscreen) SetFullscreen(true);
  return true;
}

void Window::FitToDisplay() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // A margin for the title bar and borders the usable area does not count.
  float scale = std::min({1.f, 0.92f * usable.w / options_.width, 0.92f * usable.h / options_.height});
  if (scale >= 1.f) return;
  options_.width = std::max(1, static_cast<int>(options_.width * scale));
  options_.height = std::max(1, static_cast<int>(options_.height * scale));
  drawableW_ = windowW_ = windowedW_ = options_.width;
  drawableH_ = windowH_ = windowedH_ = options_.height;
  openNotes_.push_back(
      fmt::format("window: {}x{} to fit the screen's {}x{}", options_.width, options_.height, usable.w, usable.h));
}

void Window::Destroy() {
  if (renderer_) {
    Engine::Instance().RemoveSystem(renderer_.get());
    if (context_ && window_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  contextName_.clear();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdlVideo_ = false;
}

void Window::UpdateSize() {
  if (!window_) return;
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  if (options_.headless) {
    // The offscreen driver's drawable is the window's size; keep the size asked for.
    windowW_ = options_.width;
    windowH_ = options_.height;
    drawableW_ = windowW_;
    drawableH_ = windowH_;
  } else {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) && windowW_ > 0 && windowH_ > 0) {
      windowedW_ = windowW_;
      windowedH_ = windowH_;
    }
  }
  if (drawableW_ <= 0 || drawableH_ <= 0) return;  // minimised
  Input::SetScreenSize(drawableW_, drawableH_);
  if (renderer_) renderer_->Resize(drawableW_, drawableH_);
}

void Window::SetFullscreen(bool on) {
  if (!window_ || options_.headless) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Warnf("fullscreen: {}", SDL_GetError());
    return;
  }
  fullscreen_ = on;
  UpdateSize();
}

void Window::OnPointer(int phase, float x, float y, int id) {
  // Window coordinates (origin top-left, points) to drawable pixels with origin bottom-left.
  float sx = windowW_ > 0 ? float(drawableW_) / windowW_ : 1.f;
  float sy = windowH_ > 0 ? float(drawableH_) / windowH_ : 1.f;
  Input::PushPointer({static_cast<PointerPhase>(phase), {x * sx, drawableH_ - y * sy}, id});
}

void Window::OnFinger(uint32_t type, int64_t finger, float x, float y) {
  // Touch positions are fractions of the window.
  float wx = x * static_cast<float>(windowW_), wy = y * static_cast<float>(windowH_);
  int id = type == SDL_FINGERDOWN ? fingers_.Press(finger) : fingers_.Find(finger);
  if (id < 0) return;  // an eleventh finger, or one that went down before the window saw it
  PointerPhase phase = type == SDL_FINGERDOWN ? PointerPhase::Down : type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Drag;
  if (phase == PointerPhase::Up) fingers_.Lift(finger);
  fingers_.SetPosition(id, {wx, wy});
  OnPointer(static_cast<int>(phase), wx, wy, id);
}

void Window::LiftPointers() {
  // A pointer held while the window loses the input would never see its release: the pad
  // would keep a hold stream going, a pressed button would stay pressed.
  for (int id : fingers_.LiftAll()) {
    glm::vec2 p = fingers_.position(id);
    OnPointer(static_cast<int>(PointerPhase::Up), p.x, p.y, id);
  }
  if (mouseDown_) {
    mouseDown_ = false;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    OnPointer(static_cast<int>(PointerPhase::Up), float(x), float(y), 0);
  }
}

namespace {
bool MapKey(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_LEFT: case SDLK_a: out = Key::Left; return true;
    case SDLK_RIGHT: case SDLK_d: out = Key::Right; return true;
    case SDLK_UP: case SDLK_w: out = Key::Up; return true;
    case SDLK_DOWN: case SDLK_s: out = Key::Down; return true;
    case SDLK_SPACE: out = Key::Tap; return true;
    case SDLK_ESCAPE: case SDLK_AC_BACK: out = Key::Back; return true;
    case SDLK_p: out = Key::Pause; return true;
    case SDLK_F11: out = Key::Fullscreen; return true;
    default: return false;
  }
}
}  // namespace

bool Window::PollEvents() {
  if (!sdlVideo_) return !Application::quitRequested;
  bool keepGoing = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: keepGoing = false; break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        OnPointer(static_cast<int>(PointerPhase::Down), float(e.button.x), float(e.button.y), 0);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        OnPointer(static_cast<int>(PointerPhase::Drag), float(e.motion.x), float(e.motion.y), 0);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        OnPointer(static_cast<int>(PointerPhase::Up), float(e.button.x), float(e.button.y), 0);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: OnFinger(e.type, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
      case SDL_TEXTINPUT: Input::PushText(e.text.text); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) Input::PushText("\b");
        if (e.key.repeat) break;
        Key k;
        if (!MapKey(e.key.keysym.sym, k)) break;
        bool down = e.type == SDL_KEYDOWN;
        if (k == Key::Fullscreen && down) SetFullscreen(!fullscreen_);
        Input::PushKey({k, down});
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            LiftPointers();
            Engine::Instance().SendApplicationFocus(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::Instance().SendApplicationFocus(true); break;
          case SDL_WINDOWEVENT_MINIMIZED:
            if (!paused_) Engine::Instance().SendApplicationPause(true);
            paused_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            if (paused_) Engine::Instance().SendApplicationPause(false);
            paused_ = false;
            UpdateSize();
            break;
          default: break;
        }
        break;
      // Android: the system takes the app away; the game saves on pause.
      case SDL_APP_WILLENTERBACKGROUND:
        LiftPointers();
        if (!paused_) Engine::Instance().SendApplicationPause(true);
        paused_ = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (paused_) Engine::Instance().SendApplicationPause(false);
        paused_ = false;
        break;
      default: break;
    }
  }
  return keepGoing && !Application::quitRequested;
}

void Window::ApplyQuality() {
  if (!renderer_ || !renderer_->hasGL() || options_.headless || options_.samples >= 0) return;
  if (quality_ == Application::qualityLevel) return;
  quality_ = Application::qualityLevel;
  const int samples = quality_ >= 2 ? 4 : quality_ == 1 ? 2 : 0;
  try {
    renderer_->SetSamples(samples);
  } catch (const std::exception& e) {
    log::Warnf("multisampling off: {}", e.what());
    renderer_->SetSamples(0);
  }
  if (renderer_->samples() > 1) log::Infof("quality tier {}: {}x multisampling", quality_, renderer_->samples());
  else log::Infof("quality tier {}: no multisampling", quality_);
}

void Window::Present() {
  if (!renderer_) return;
  renderer_->RenderOverlay();
  if (window_ && !options_.headless && drawableW_ > 0) {
    renderer_->BlitToWindow(drawableW_, drawableH_);
    SDL_GL_SwapWindow(window_);
    // The game's clock starts when its first picture is shown: the time that picture took
    // (the driver's first compile) is not part of the splash's wait as a player sees it.
    if (!shown_) lastFrame_ = SDL_GetPerformanceCounter();
    shown_ = true;
  } else if (renderer_->hasGL()) {
    // Nothing swaps offscreen: without a flush the driver keeps queuing frames (and every
    // buffer they use) instead of drawing them.
    glFlush();
  }
  ApplyQuality();  // the game sets the tier from the device's memory once it starts
}

float Window::PaceFrame(int targetFps) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t now = SDL_GetPerformanceCounter();
  if (lastFrame_ == 0) lastFrame_ = now - static_cast<uint64_t>(freq / 60.0);
  if (targetFps > 0) {
    double want = 1.0 / targetFps, took = (now - lastFrame_) / freq;
    if (took < want) {
      SDL_Delay(static_cast<Uint32>((want - took) * 1000.0));
      now = SDL_GetPerformanceCounter();
    }
  }
  float dt = static_cast<float>((now - lastFrame_) / freq);
  lastFrame_ = now;
  return std::min(dt, 0.1f);
}

bool Window::Screenshot(const std::string& path) {
  // Once per picture, not per frame (asking for errors may wait for the GPU): a call the
  // context does not have (a desktop-only one on OpenGL ES) shows up here.
  if (renderer_ && renderer_->hasGL())
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError())
      log::Warnf("GL error 0x{:x} in the frames before '{}' ({})", err, path, contextName_);
  if (!renderer_ || !renderer_->ReadPixels(pixels_)) {
    log::Errorf("screenshot '{}': no GL picture in this mode", path);
    return false;
  }
  bool ok = WritePng(path, renderer_->width(), renderer_->height(), pixels_);
  if (ok) log::Infof("screenshot written: {}", path);
  return ok;
}

}  // namespace engine::render

#pragma once
// The interface system: routes this frame's pointer events to the topmost hit target and
// turns every canvas into draw commands in sorting order for the painter.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Canvas;

// Draws the commands of a frame (the renderer's 2D layer implements it).
class UIPainter {
 public:
  virtual ~UIPainter() = default;
  virtual void Paint(const std::vector<DrawCmd>& cmds, int screenWidth, int screenHeight) = 0;
  // The frame's painting; a painter may build and paint later, when its output is read.
  virtual void PaintFrame(const std::function<std::vector<DrawCmd>()>& build, int screenWidth, int screenHeight) {
    Paint(build(), screenWidth, screenHeight);
  }
};

// One drawn graphic with where it sits, in drawing order.
struct DisplayItem {
  Graphic* graphic;
  Rect pixels;
  float alpha;
  bool hittable;  // raycast target, groups let hits through, screen canvas
};

class UISystem : public EngineSystem {
 public:
  static UISystem& Instance();
  // Adds the system to the engine loop (idempotent; canvases call it when created).
  static void Install();

  void BeginFrame() override;
  void Render() override;

  // Everything drawn this frame, bottom first.
  std::vector<DisplayItem> DisplayList() const;
  std::vector<DrawCmd> BuildDrawList() const;
  // Topmost hittable object at a window position, or null.
  GameObject* Raycast(glm::vec2 pixels) const;
  // The same over a display list already built this frame (many hit tests, one list).
  static GameObject* Raycast(const std::vector<DisplayItem>& items, glm::vec2 pixels);
  // True when the pointer's last press began over an interface target (kept after its
  // release until the next press; the pad ignores such presses).
  bool IsPointerOverUI(int pointerId = 0) const;

  // Sends one pointer event through the routing (tests and bots may call it directly).
  void Dispatch(const PointerEvent& e);

  void SetPainter(UIPainter* p) { painter_ = p; }
  UIPainter* painter() const { return painter_; }
  // Frames rendered through the painter (0 when none is set).
  long paintedFrames() const { return painted_; }
  void ResetPointers() { pointers_.clear(); }

  // Finds the first object from go upwards with a component implementing H.
  template <class H>
  static GameObject* HandlerOf(GameObject* go) {
    for (GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
      for (auto& c : g->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return g;
    return nullptr;
  }
  template <class H, class F>
  static void Execute(GameObject* go, F&& f) {
    if (!go) return;
    Ref<GameObject> keep(go);
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets)
      if (Component* c = r.get()) SafeCall(c, "pointer", [&] { f(dynamic_cast<H*>(c)); });
  }

 private:
  UISystem() = default;
  struct PointerState {
    PointerEventData data;
    Ref<GameObject> press, click, drag;
    bool overUI = false;
  };
  std::map<int, PointerState> pointers_;
  UIPainter* painter_ = nullptr;
  long painted_ = 0;
  bool installed_ = false;
};

}  // namespace engine::ui

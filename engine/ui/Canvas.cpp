/*
 * Keeps a list of canvases that have awoken and tells the interface system where they sit and in
 * what order they are drawn. Awake adds a canvas to the shared list and OnDestroy takes it out;
 * SortedCanvases filters and orders that list, and the display walk then starts from RootFrame.
 * Frames are in reference units, so ScaleFactor links them to window pixels. A world canvas also
 * needs worldToScreen to be set, or it is left out of the order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

namespace {
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default", "Popup"};
  return layers;
}
std::vector<Ref<Canvas>>& Live() {
  static std::vector<Ref<Canvas>> live;
  return live;
}
}  // namespace

void Canvas::ReadFields(const Fields& f) {
  // A missing renderMode sets the canvas back to overlay, while the other fields below keep their
  // current value when absent.
  std::string mode = f.String("renderMode", "overlay");
  if (mode == "overlay") renderMode = RenderMode::ScreenSpaceOverlay;
  else if (mode == "camera") renderMode = RenderMode::ScreenSpaceCamera;
  else if (mode == "world") renderMode = RenderMode::WorldSpace;
  else f.Fail("renderMode", "expected overlay, camera or world");
  sortingLayerName = f.String("sortingLayer", sortingLayerName);
  sortingOrder = f.Int("sortingOrder", sortingOrder);
  overrideSorting = f.Bool("overrideSorting", overrideSorting);
}

// The sequence number is the last tie-break between screen canvases, so of two with equal layer
// and order the one that awoke later is drawn on top.
void Canvas::Awake() {
  sequence_ = nextSequence_++;
  auto& live = Live();
  // References whose canvas is already gone are dropped here, so the list does not grow with dead
  // entries.
  live.erase(std::remove_if(live.begin(), live.end(), [](const Ref<Canvas>& c) { return !c; }), live.end());
  live.emplace_back(this);
  UISystem::Install();
}

void Canvas::OnDestroy() {
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; }),
             live.end());
}

// The walk starts at the parent, so the canvas does not find itself. An ancestor's canvas counts
// here without a test of whether it is enabled.
bool Canvas::isRootCanvas() const {
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (p->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

int Canvas::layerIndex() const { return SortingLayerIndex(sortingLayerName); }

// With the 1080 x 1920 reference, a 1080 x 2400 window gives min(1, 1.25) = 1 and a 1920 x 1080
// one gives min(1.78, 0.5625) = 0.5625. The floor of 1 pixel keeps the factor above zero for an
// empty window, since other methods divide by it.
float Canvas::ScaleFactor() {
  float w = static_cast<float>(std::max(1, Input::screenWidth()));
  float h = static_cast<float>(std::max(1, Input::screenHeight()));
  // The whole reference area always fits: the side with room to spare gets more canvas
  // (taller phones more height, tablets and landscape windows more width), so anchored
  // controls move apart instead of being cut off or pushed over each other.
  return std::min(w / referenceResolution.x, h / referenceResolution.y);
}

// The origin is the middle of the window and the local rectangle spreads evenly around it: 1080 x
// 2400 pixels at factor 1 gives origin (540, 1200) and corners at -/+ that.
Frame Canvas::ScreenFrame() {
  glm::vec2 size = glm::vec2(Input::screenWidth(), Input::screenHeight()) / ScaleFactor();
  Frame f;
  f.origin = size * 0.5f;
  f.local = {-size * 0.5f, size * 0.5f};
  return f;
}

Frame Canvas::RootFrame() const {
  if (renderMode != RenderMode::WorldSpace || !isRootCanvas()) {
    // A nested canvas is placed like an ordinary child, whatever its render mode. The parent is
    // not null here, because an ancestor holding a canvas was just found.
    if (!isRootCanvas()) return PlaceObject(gameObject(), WorldFrameOf(transform()->parent()->gameObject()));
    return ScreenFrame();
  }
  // World canvas: its rectangle in world units around the projected position.
  Frame f;
  glm::vec2 px;
  float ppu = 0.f, depth = 0.f;
  if (!worldToScreen || !worldToScreen(transform()->position(), px, ppu, depth)) {
    // Zero scale is the sign for "not in view": DisplayList tests for exactly this value and skips
    // the canvas.
    f.scale = glm::vec2(0.f);
    return f;
  }
  float sf = ScaleFactor();
  f.origin = px / sf;
  glm::vec3 s = transform()->lossyScale();
  // Dividing by the scale factor turns pixels into reference units, which DisplayList multiplies
  // back. At 54 pixels per world unit and factor 0.5, an object of scale 1 gets 108 units per
  // world unit.
  f.scale = glm::vec2(s.x, s.y) * (ppu / sf);
  glm::vec2 size{1.f}, pivot{0.5f};
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
    size = rt->sizeDelta;
    pivot = rt->pivot;
  }
  // The rectangle is laid around the pivot, which lands on the projected point: size (2, 1) with
  // pivot (0, 0.5) runs from (0, -0.5) to (2, 0.5).
  f.local = {-pivot * size, (glm::vec2(1.f) - pivot) * size};
  return f;
}

// An unknown name gives 0, the same index as "Default", so a misspelt layer sorts with the lowest
// one.
int Canvas::SortingLayerIndex(const std::string& name) {
  auto& l = Layers();
  auto it = std::find(l.begin(), l.end(), name);
  return it == l.end() ? 0 : static_cast<int>(it - l.begin());
}

// The position in the list is the sort key, so a new layer goes above all those present. Adding a
// known name changes nothing.
void Canvas::AddSortingLayer(const std::string& name) {
  auto& l = Layers();
  if (std::find(l.begin(), l.end(), name) == l.end()) l.push_back(name);
}

std::vector<Canvas*> Canvas::SortedCanvases() {
  struct Entry {
    Canvas* c;
    bool world;
    float depth;
  };
  std::vector<Entry> entries;
  for (auto& r : Live()) {
    Canvas* c = r.get();
    if (!c || !c->isActiveAndEnabled() || !c->drawsSeparately()) continue;
    float depth = 0.f;
    // A nested canvas with overrideSorting counts as a screen canvas here, even if its mode is
    // world.
    bool world = c->renderMode == RenderMode::WorldSpace && c->isRootCanvas();
    if (world) {
      glm::vec2 px;
      float ppu;
      if (!worldToScreen || !worldToScreen(c->transform()->position(), px, ppu, depth)) continue;
    }
    entries.push_back({c, world, depth});
  }
  // Layer outranks order: a "Popup" canvas of order 0 is drawn after a "Default" one of order 50.
  // World canvases at equal depth compare as equal, and the stable sort leaves them in the order
  // they awoke.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.world != b.world) return a.world;
    if (a.world) return a.depth > b.depth;
    if (a.c->layerIndex() != b.c->layerIndex()) return a.c->layerIndex() < b.c->layerIndex();
    if (a.c->sortingOrder != b.c->sortingOrder) return a.c->sortingOrder < b.c->sortingOrder;
    return a.c->sequence() < b.c->sequence();
  });
  std::vector<Canvas*> out;
  out.reserve(entries.size());
  for (auto& e : entries) out.push_back(e.c);
  return out;
}

void CanvasGroup::ReadFields(const Fields& f) {
  alpha = f.Float("alpha", alpha);
  interactable = f.Bool("interactable", interactable);
  blocksRaycasts = f.Bool("blocksRaycasts", blocksRaycasts);
}

GroupState GroupStateOf(const GameObject* go) {
  GroupState s;
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
  }
  return s;
}

}  // namespace engine::ui

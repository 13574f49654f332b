#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

UISystem& UISystem::Instance() {
  static UISystem sys;
  return sys;
}

void UISystem::Install() {
  // Re-added every time: a test may have reset the engine's systems.
  Engine::Instance().AddSystem(&Instance());
  Instance().installed_ = true;
}

namespace {

void Walk(const GameObject* go, const Frame& frame, float alpha, bool blocks, float sf, bool screen,
          std::vector<DisplayItem>& out, bool isCanvasRoot) {
  if (!go->activeInHierarchy()) return;
  if (!isCanvasRoot) {
    // A nested canvas that sorts itself is drawn in its own slot.
    if (auto* c = CanvasOf(go); c && c->enabled() && c->overrideSorting) return;
  }
  uint8_t kinds = 0;
  for (auto& comp : go->components()) {
    const uint8_t k = KindsOf(comp.get());
    kinds |= k;
    if (!(k & kCanvasGroup) || comp->destroyPending()) continue;
    auto* g = static_cast<CanvasGroup*>(comp.get());
    if (!g->enabled()) continue;
    alpha *= g->alpha;
    blocks = blocks && g->blocksRaycasts;
  }
  for (auto& comp : go->components()) {
    if (!(kinds & kGraphic) || !(KindsOf(comp.get()) & kGraphic)) continue;
    auto* gr = static_cast<Graphic*>(comp.get());
    if (!gr->enabled()) continue;
    Rect r = frame.CanvasRect();
    out.push_back({gr, {r.min * sf, r.max * sf}, alpha, screen && blocks && gr->raycastTarget});
  }
  for (Transform* child : go->transform()->children()) {
    const GameObject* cg = child->gameObject();
    if (!cg->activeSelf() || cg->destroyPending()) continue;
    Walk(cg, PlaceObject(cg, frame), alpha, blocks, sf, screen, out, false);
  }
}

}  // namespace

std::vector<DisplayItem> UISystem::DisplayList() const {
  std::vector<DisplayItem> out;
  float sf = Canvas::ScaleFactor();
  for (Canvas* c : Canvas::SortedCanvases()) {
    const GameObject* go = c->gameObject();
    GroupState above;  // groups above a nested canvas still apply
    if (auto* p = go->transform()->parent()) above = GroupStateOf(p->gameObject());
    bool screen = c->renderMode != RenderMode::WorldSpace || !c->isRootCanvas();
    Frame f = c->isRootCanvas() ? c->RootFrame() : WorldFrameOf(go);
    if (f.scale == glm::vec2(0.f)) continue;
    Walk(go, f, above.alpha, above.blocksRaycasts, sf, screen, out, true);
  }
  return out;
}

std::vector<DrawCmd> UISystem::BuildDrawList() const {
  std::vector<DrawCmd> cmds;
  float sf = Canvas::ScaleFactor();
  for (const DisplayItem& item : DisplayList()) {
    Frame f = WorldFrameOf(item.graphic->gameObject());
    item.graphic->Emit(f, item.alpha, sf, cmds);
  }
  return cmds;
}

GameObject* UISystem::Raycast(glm::vec2 px) const { return Raycast(DisplayList(), px); }

GameObject* UISystem::Raycast(const std::vector<DisplayItem>& items, glm::vec2 px) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->hittable && it->pixels.Contains(px)) return it->graphic->gameObject();
  return nullptr;
}

bool UISystem::IsPointerOverUI(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.overUI;
}

void UISystem::BeginFrame() {
  // A modal (a full-screen ad) owns the input: nothing of the interface below it is pressed,
  // released or typed into. What it held is cancelled when the modal ends (Input::EndModal).
  if (Engine::Instance().inModalFrame()) return;
  for (const PointerEvent& e : Input::pointerEvents()) Dispatch(e);
  // Typing goes to the focused entry field, if any.
  for (const std::string& t : Input::textEvents()) {
    if (t == "\b") InputField::Backspace();
    else InputField::TypeText(t);
  }
}

void UISystem::Dispatch(const PointerEvent& e) {
  PointerState& st = pointers_[e.pointerId];
  PointerEventData& d = st.data;
  if (e.phase != PointerPhase::Cancel) {  // a cancel says nothing of where the pointer is
    d.delta = e.position - d.position;
    d.position = e.position;
  }
  d.pointerId = e.pointerId;
  switch (e.phase) {
    case PointerPhase::Down: {
      d.pressPosition = e.position;
      d.delta = glm::vec2(0.f);
      d.dragging = false;
      GameObject* hit = Raycast(e.position);
      st.overUI = hit != nullptr;
      st.press = HandlerOf<IPointerDownHandler>(hit);
      st.click = HandlerOf<IPointerClickHandler>(hit);
      // A control clicks only for a press that began on it while it could be used: a
      // finger already down (or pressed on a greyed button) never clicks it on release.
      if (GameObject* c = st.click.get())
        if (auto* sel = c->GetComponent<Selectable>(); sel && !sel->IsInteractable()) st.click.reset();
      st.drag = HandlerOf<IDragHandler>(hit);
      d.pointerPress = st.press.get();
      Execute<IPointerDownHandler>(st.press.get(), [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
      break;
    }
    case PointerPhase::Drag: {
      if (GameObject* g = st.drag.get()) {
        if (!d.dragging) {
          d.dragging = true;
          Execute<IBeginDragHandler>(g, [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
        }
        Execute<IDragHandler>(st.drag.get(), [&](IDragHandler* h) { h->OnDrag(d); });
      }
      break;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      const bool cancelled = e.phase == PointerPhase::Cancel;
      Execute<IPointerUpHandler>(st.press.get(), [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
      GameObject* hit = cancelled ? nullptr : Raycast(e.position);
      GameObject* clickNow = HandlerOf<IPointerClickHandler>(hit);
      if (st.click && clickNow == st.click.get())
        Execute<IPointerClickHandler>(clickNow, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
      if (d.dragging && st.drag)
        Execute<IEndDragHandler>(st.drag.get(), [&](IEndDragHandler* h) { h->OnEndDrag(d); });
      d.dragging = false;
      st.press.reset();
      st.click.reset();
      st.drag.reset();
      d.pointerPress = nullptr;
      // overUI stays until the next press: a tap whose press and release arrive in one frame
      // is still known to have been on the interface when the frame's readers look.
      break;
    }
  }
}

void UISystem::Render() {
  if (!painter_) return;
  painter_->PaintFrame([this] { return BuildDrawList(); }, Input::screenWidth(), Input::screenHeight());
  ++painted_;
}

}  // namespace engine::ui

#pragma once
// Pointer handlers an interface component implements, and what they are told. The event
// system routes each press to the topmost hit target and walks up from it to the first
// object that handles that kind of event.
#include <functional>
#include <vector>
#include <glm/vec2.hpp>

#include "engine/scene/Engine.h"

namespace engine::ui {

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.f};       // window pixels
  glm::vec2 pressPosition{0.f};  // where the press began
  glm::vec2 delta{0.f};          // since the last event of this pointer
  GameObject* pointerPress = nullptr;
  bool dragging = false;
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// A list of callbacks (button clicks, toggle changes); each runs wrapped, so one that throws
// is logged and the others still run.
template <class... A>
class UIEvent {
 public:
  void AddListener(std::function<void(A...)> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(const Object* owner, A... args) {
    auto copy = listeners_;  // a listener may rebind the event
    for (auto& fn : copy) SafeCall(owner, "onEvent", [&] { fn(args...); });
  }

 private:
  std::vector<std::function<void(A...)>> listeners_;
};

}  // namespace engine::ui

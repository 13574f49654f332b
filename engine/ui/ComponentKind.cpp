/*
 * Sorts components into interface kinds by class and remembers the answer, so that tree walks test
 * a bit instead of casting. KindsOf fills the table on the first component of a class, and the two
 * lookups at the end use it to find a component on an object.
 */
#include "engine/ui/ComponentKind.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The component must not be null, as its dynamic type is read. A class with none of the kinds is
// stored as 0, so it is not cast again either.
uint8_t KindsOf(const Component* c) {
  // Keyed by the class's type_info: the class alone decides what a cast would give.
  static std::unordered_map<const std::type_info*, uint8_t> kinds;
  const std::type_info* type = &typeid(*c);
  if (auto it = kinds.find(type); it != kinds.end()) return it->second;
  uint8_t k = 0;
  if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
  if (dynamic_cast<const CanvasGroup*>(c)) k |= kCanvasGroup;
  if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
  if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
  kinds.emplace(type, k);
  return k;
}

namespace {
// The static_cast relies on the kind bit, which was set by a successful dynamic_cast to the same
// type; T and kind must therefore match. Components waiting for destruction are passed over, but
// disabled ones are returned, so callers test enabled() themselves.
template <class T>
T* FirstOf(const GameObject* go, uint8_t kind) {
  for (auto& c : go->components())
    if (!c->destroyPending() && (KindsOf(c.get()) & kind)) return static_cast<T*>(c.get());
  return nullptr;
}
}  // namespace

Canvas* CanvasOf(const GameObject* go) { return FirstOf<Canvas>(go, kCanvas); }
RectTransform* RectTransformOf(const GameObject* go) { return FirstOf<RectTransform>(go, kRectTransform); }

}  // namespace engine::ui

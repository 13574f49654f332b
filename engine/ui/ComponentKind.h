#pragma once
// What an interface walk needs to know of a component (a canvas, a group, a graphic, a rect),
// found once per component class instead of a dynamic_cast per component per walk: the
// display list is walked for every tap and by the bot every frame, and casts across a deep
// class tree were most of its cost.
#include <cstdint>

#include "engine/scene/GameObject.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;

enum ComponentKind : uint8_t { kCanvas = 1, kCanvasGroup = 2, kGraphic = 4, kRectTransform = 8 };

// Bits of ComponentKind the component's class has.
uint8_t KindsOf(const Component* c);

// Like GameObject::GetComponent<T>, for the kinds above.
Canvas* CanvasOf(const GameObject* go);
RectTransform* RectTransformOf(const GameObject* go);

}  // namespace engine::ui

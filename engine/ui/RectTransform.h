#pragma once
// Rect layout of interface objects. A rectangle is placed inside its parent's rectangle by
// anchors (fractions of the parent), a pivot (fraction of itself), a size delta and an
// anchored position. The anchored position is the transform's local x/y, and the transform's
// local scale scales the rectangle about its pivot, so ordinary move and scale tweens drive
// interface objects too. Units are those of the canvas reference resolution.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine::ui {

struct Rect {
  glm::vec2 min{0.f}, max{0.f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an object's local space (origin at its pivot) sits in canvas units.
struct Frame {
  glm::vec2 origin{0.f};  // canvas position of the pivot
  glm::vec2 scale{1.f};   // accumulated local scales
  Rect local;             // the rectangle around the pivot, unscaled
  float rotation = 0.f;   // degrees about the view axis, accumulated
  glm::vec2 ToCanvas(glm::vec2 p) const { return origin + p * scale; }
  Rect CanvasRect() const {
    glm::vec2 a = ToCanvas(local.min), b = ToCanvas(local.max);
    return {glm::min(a, b), glm::max(a, b)};
  }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.f};

  // Template fields: "anchor" (a preset name such as "center", "top", "bottomleft",
  // "stretch", "hstretch-top", or [minX, minY, maxX, maxY]), "pivot", "pos", "size".
  void ReadFields(const Fields& f) override;

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);
  void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min; anchorMax = max; }

  // This rectangle inside a parent frame.
  Frame Place(const Frame& parent) const;
  // Size once placed in its parent (walks up to the canvas).
  glm::vec2 Size() const;
  // The frame of this object in canvas units (walks up to the canvas).
  Frame WorldFrame() const;

  // Sets the anchors from a preset name; false when the name is unknown.
  static bool AnchorPreset(const std::string& name, glm::vec2& min, glm::vec2& max);
};

// Frame of any object under a canvas: objects without a RectTransform fill their parent,
// offset by their local position and scaled by their local scale.
Frame PlaceObject(const GameObject* go, const Frame& parent);
Frame WorldFrameOf(const GameObject* go);

}  // namespace engine::ui

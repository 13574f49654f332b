/*
 * Turns anchors, pivot, size delta and local transform into a Frame in canvas units. WorldFrameOf
 * climbs the parents until it meets a root canvas or an object with no parent, then places one
 * object after another on the way back down through PlaceObject. Nothing is cached, so a moved
 * parent shows up in the next call, and each call costs the whole climb.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <map>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/DetMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKind.h"

namespace engine::ui {

bool RectTransform::AnchorPreset(const std::string& name, glm::vec2& mn, glm::vec2& mx) {
  // Values are minX, minY, maxX, maxY, with y 1 at the top. Equal min and max on an axis pin to a
  // point; different ones stretch along it.
  static const std::map<std::string, glm::vec4> presets = {
      {"center", {0.5f, 0.5f, 0.5f, 0.5f}},   {"top", {0.5f, 1, 0.5f, 1}},
      {"bottom", {0.5f, 0, 0.5f, 0}},         {"left", {0, 0.5f, 0, 0.5f}},
      {"right", {1, 0.5f, 1, 0.5f}},          {"topleft", {0, 1, 0, 1}},
      {"topright", {1, 1, 1, 1}},             {"bottomleft", {0, 0, 0, 0}},
      {"bottomright", {1, 0, 1, 0}},          {"stretch", {0, 0, 1, 1}},
      {"hstretch-top", {0, 1, 1, 1}},         {"hstretch-bottom", {0, 0, 1, 0}},
      {"hstretch", {0, 0.5f, 1, 0.5f}},       {"vstretch", {0.5f, 0, 0.5f, 1}},
      {"vstretch-left", {0, 0, 0, 1}},        {"vstretch-right", {1, 0, 1, 1}},
  };
  auto it = presets.find(name);
  if (it == presets.end()) return false;
  mn = {it->second.x, it->second.y};
  mx = {it->second.z, it->second.w};
  return true;
}

void RectTransform::ReadFields(const Fields& f) {
  if (f.Has("anchor")) {
    if (f.IsText("anchor")) {
      if (!AnchorPreset(f.String("anchor"), anchorMin, anchorMax)) f.Fail("anchor", "unknown anchor preset");
    } else {
      auto v = f.Floats("anchor");
      if (v.size() != 4) f.Fail("anchor", "expected a preset name or [minX, minY, maxX, maxY]");
      anchorMin = {v[0], v[1]};
      anchorMax = {v[2], v[3]};
    }
    // A side-pinned preset pins the pivot to that side too, unless the template says otherwise.
    pivot = glm::vec2(anchorMin.x == anchorMax.x ? anchorMin.x : 0.5f, anchorMin.y == anchorMax.y ? anchorMin.y : 0.5f);
  }
  pivot = f.Vec2("pivot", pivot);
  // Needs the anchors read above. With stretched anchors the size is an addition to the anchored
  // span, so it defaults to 0; "hstretch-top" therefore has no height until "size" gives one.
  sizeDelta = f.Vec2("size", anchorMin == anchorMax ? sizeDelta : glm::vec2(0.f));
  if (f.Has("pos")) SetAnchoredPosition(f.Vec2("pos"));
}

glm::vec2 RectTransform::anchoredPosition() const {
  auto p = transform()->localPosition;
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  transform()->localPosition.x = p.x;
  transform()->localPosition.y = p.y;
}

static float ZRotation(const Transform* t) {
  glm::quat q = t->localRotation;
  // Angle about +Z of the rotation (UI objects only ever spin about the view axis).
  return glm::degrees(detmath::Atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z)));
}

// In a 1080x1920 parent centred on its pivot, a "top" object of size 200x100 at pos (0, -20) gets
// its pivot at (0, 940). Its local rectangle runs from (-100, -100) to (100, 0), because the
// preset's pivot is the top edge.
Frame RectTransform::Place(const Frame& parent) const {
  glm::vec2 psize = parent.local.size();
  glm::vec2 amin = parent.local.min + anchorMin * psize;
  glm::vec2 amax = parent.local.min + anchorMax * psize;
  glm::vec2 size = (amax - amin) + sizeDelta;
  glm::vec2 pivotLocal = glm::mix(amin, amax, pivot) + anchoredPosition();
  Frame f;
  f.origin = parent.ToCanvas(pivotLocal);
  glm::vec3 s = transform()->localScale;
  f.scale = parent.scale * glm::vec2(s.x, s.y);
  f.local.min = -pivot * size;
  f.local.max = (glm::vec2(1.f) - pivot) * size;
  f.rotation = parent.rotation + ZRotation(transform());
  return f;
}

Frame PlaceObject(const GameObject* go, const Frame& parent) {
  if (auto* rt = RectTransformOf(go)) return rt->Place(parent);
  // Starting from a copy of the parent's frame keeps its rectangle, so children of a plain
  // grouping object still anchor to the full parent size.
  Frame f = parent;
  const Transform* t = go->transform();
  f.origin = parent.ToCanvas(glm::vec2(t->localPosition.x, t->localPosition.y));
  f.scale = parent.scale * glm::vec2(t->localScale.x, t->localScale.y);
  // Keep the parent's rectangle around the shifted origin.
  f.rotation = parent.rotation + ZRotation(t);
  return f;
}

Frame WorldFrameOf(const GameObject* go) {
  // No object gives the default frame: zero origin, scale 1 and an empty rectangle.
  if (!go) return {};
  if (auto* c = CanvasOf(go); c && c->isRootCanvas()) return c->RootFrame();
  const Transform* p = go->transform()->parent();
  if (!p) {
    // Not under a canvas: the whole screen in reference units.
    return Canvas::ScreenFrame();
  }
  return PlaceObject(go, WorldFrameOf(p->gameObject()));
}

Frame RectTransform::WorldFrame() const { return WorldFrameOf(gameObject()); }
glm::vec2 RectTransform::Size() const { return WorldFrame().local.size(); }

}  // namespace engine::ui

/*
 * Turns a list of points into the polyline to draw, with optional lightning jitter. ReadFields and
 * SetPositions end in Rebuild, which makes one random offset pair per inner segment point; Update
 * rerolls the pairs on a timer, and DrawPoints joins points and offsets in a reused buffer. The
 * reference it returns shows new contents after the next call.
 */
#include "engine/render/LineRenderer.h"

#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine::render {

LineRenderer::LineRenderer() {
  RenderList<LineRenderer>::Add(this);
  // The address seeds the generator, so bolts alive together tend to differ; the low bit keeps the
  // seed from being 0.
  rnd_.s = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4) | 1u;
}
LineRenderer::~LineRenderer() { RenderList<LineRenderer>::Remove(this); }

void LineRenderer::ReadFields(const Fields& f) {
  if (f.Has("points")) points = f.Points("points");
  width = f.Float("width", width);
  color = f.Color("color", color);
  // With only "color" given, the far end follows it.
  colorEnd = f.Color("colorEnd", f.Has("color") ? color : colorEnd);
  worldSpace = f.Bool("worldSpace", worldSpace);
  additive = f.Bool("additive", additive);
  if (f.Has("lightning")) {
    const engine::Fields l = f.Nested("lightning");
    segments = l.Int("segments", 8);
    jitter = l.Float("jitter", 0.2f);
    interval = l.Float("interval", 0.05f);
    if (segments < 1 || segments > 64) l.Fail("segments", "must be 1..64");
    // Lightning glows by default, but an explicit "additive": false still wins.
    additive = f.Bool("additive", true);
  }
  Rebuild();
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& pts) {
  points = pts;
  Rebuild();
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  // The number of points stays the same, so the offsets still fit without a Rebuild. An index out
  // of range is ignored.
  if (index >= 0 && index < positionCount()) points[static_cast<size_t>(index)] = p;
}

void LineRenderer::Rebuild() {
  size_t spans = points.size() > 1 ? points.size() - 1 : 0;
  // 3 points with 8 segments need 2 * 7 = 14 pairs; a plain line needs none.
  offsets_.assign(segments > 1 ? spans * static_cast<size_t>(segments - 1) : 0, glm::vec2(0.f));
  for (auto& o : offsets_) o = {rnd_.Range(-1.f, 1.f), rnd_.Range(-1.f, 1.f)};
  drawn_.reserve(spans * static_cast<size_t>(std::max(segments, 1)) + 1);
}

void LineRenderer::Update() {
  if (segments <= 1 || jitter <= 0.f) return;
  timer_ += Time::deltaTime;
  if (timer_ < interval) return;
  timer_ = 0.f;
  for (auto& o : offsets_) o = {rnd_.Range(-1.f, 1.f), rnd_.Range(-1.f, 1.f)};
}

const std::vector<glm::vec3>& LineRenderer::DrawPoints() {
  drawn_.clear();
  if (points.size() < 2) return drawn_;
  Transform* t = transform();
  auto W = [&](const glm::vec3& p) { return worldSpace ? p : t->TransformPoint(p); };
  size_t k = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    glm::vec3 a = W(points[i]), b = W(points[i + 1]);
    drawn_.push_back(a);
    if (segments > 1 && !offsets_.empty()) {
      glm::vec3 d = b - a;
      glm::vec3 side1 = glm::cross(d, glm::vec3(0, 1, 0));
      // A vertical span is parallel to Y and its cross product is zero, which cannot be
      // normalised, so X is used.
      if (glm::dot(side1, side1) < 1e-6f) side1 = glm::cross(d, glm::vec3(1, 0, 0));
      side1 = glm::normalize(side1);
      glm::vec3 side2 = glm::normalize(glm::cross(d, side1));
      for (int s = 1; s < segments; ++s, ++k) {
        // With 4 segments f is 0.25, 0.5, 0.75 and taper 0.75, 1, 0.75.
        float f = float(s) / segments;
        float taper = 4.f * f * (1.f - f);  // the bolt stays pinned at its ends
        // points is public and may have grown since Rebuild; inner points without an offset stay
        // on the straight line.
        glm::vec2 o = k < offsets_.size() ? offsets_[k] : glm::vec2(0.f);
        drawn_.push_back(a + d * f + (side1 * o.x + side2 * o.y) * jitter * taper);
      }
    }
  }
  // Each span adds only its start, so the last point is still due.
  drawn_.push_back(W(points.back()));
  return drawn_;
}

}  // namespace engine::render

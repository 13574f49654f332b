/*
 * Moves the fade of active mesh renderers toward a target, which drops while a shape covers a
 * focus point and is 1 otherwise. LateUpdate picks the camera and steps the fades, Wanted chooses
 * the target and SegmentHits tests the geometry. Focus points and units stay as last set until the
 * game replaces them.
 */
#include "engine/render/OcclusionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"

namespace engine::render {
namespace {

constexpr float kReach = 100.f;  // how far toward the viewer a cover is looked for

// Flat shapes, such as grounds and telegraph zones, are never faded.
bool Closed(PrimitiveType t) { return t != PrimitiveType::Plane && t != PrimitiveType::Disc && t != PrimitiveType::Ring && t != PrimitiveType::Quad; }

bool Under(const GameObject* g, const GameObject* root) {
  return root && (g == root || g->transform()->IsChildOf(root->transform()));
}

}  // namespace

void OcclusionFade::ReadFields(const Fields& f) {
  tag = f.String("tag", tag);
  alpha = f.Float("alpha", alpha);
  unitAlpha = f.Float("unitAlpha", unitAlpha);
  speed = f.Float("speed", speed);
}

bool OcclusionFade::SegmentHits(const MeshRenderer& r, const glm::vec3& a, const glm::vec3& b) {
  const glm::mat4 inv = glm::inverse(r.ShapeMatrix());
  const glm::vec3 la = glm::vec3(inv * glm::vec4(a, 1.f)), lb = glm::vec3(inv * glm::vec4(b, 1.f));
  // Slabs of the unit box the shape lives in.
  const glm::vec3 d = lb - la;
  // t0..t1 is the part of the segment inside the slabs tested so far; empty means a miss. From x =
  // -2 to 2, d is 4 and the slab gives 0.375..0.625.
  float t0 = 0.f, t1 = 1.f;
  for (int i = 0; i < 3; ++i) {
    // Parallel to the slab: no division by a near-zero d, the start alone decides.
    if (std::abs(d[i]) < 1e-7f) {
      if (la[i] < -0.5f || la[i] > 0.5f) return false;
      continue;
    }
    float u = (-0.5f - la[i]) / d[i], v = (0.5f - la[i]) / d[i];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

float OcclusionFade::Wanted(const MeshRenderer& r, const Camera& cam) const {
  if (!Closed(r.mesh) || focus_.empty()) return 1.f;
  const GameObject* go = r.gameObject();
  bool tagged = false;
  for (const Transform* t = go->transform(); t && !tagged; t = t->parent()) tagged = t->gameObject()->tag == tag;
  const GameObject* unit = nullptr;
  // The tag wins: units are searched only for untagged shapes.
  if (!tagged)
    for (const auto& u : units_)
      if (Under(go, u.get())) unit = u.get();
  if (!tagged && !unit) return 1.f;
  for (const Focus& f : focus_) {
    if (unit && Under(go, f.owner)) continue;  // a body never hides itself
    // Orthographic view rays are parallel, so the direction is the same for every point.
    const glm::vec3 toCamera = cam.orthographic ? -cam.transform()->forward()
                                                : glm::normalize(cam.transform()->position() - f.point);
    if (SegmentHits(r, f.point + toCamera * 0.05f, f.point + toCamera * kReach)) return tagged ? alpha : unitAlpha;
  }
  return 1.f;
}

void OcclusionFade::LateUpdate() {
  if (!Renderer::drawing()) return;  // a fade changes only the picture: headless runs skip it
  Camera* cam = GetComponent<Camera>();
  if (!cam) cam = Camera::main();
  if (!cam) return;
  const float step = speed * Time::unscaledDeltaTime;
  for (MeshRenderer* r : RenderList<MeshRenderer>::All()) {
    if (!r->isActiveAndEnabled()) continue;
    const float want = Wanted(*r, *cam);
    if (r->fade == want) continue;
    // The clamp lands exactly on the target, so the equality test above ends the fade. At speed 6
    // and 60 frames a second a step is 0.1: 1 to 0.25 takes 8 frames.
    r->fade = want < r->fade ? std::max(want, r->fade - step) : std::min(want, r->fade + step);
  }
}

// Nothing steps the fades once this is disabled, so shapes caught halfway would stay see-through.
void OcclusionFade::OnDisable() {
  for (MeshRenderer* r : RenderList<MeshRenderer>::All()) r->fade = 1.f;
}

}  // namespace engine::render

/*
 * Turns world positions into screen pixels and back for a camera placed by its object's transform.
 * WorldToScreenPoint applies the combined view and projection, ScreenPointToRay applies its
 * inverse, and ScreenToWorldPoint walks along that ray. Matrices are rebuilt from the transform,
 * fields and screen size on every call, so nothing needs refreshing after a change.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/DetMath.h"
#include "engine/render/Material.h"
#include "engine/scene/Input.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"

namespace engine::render {

Camera::Camera() { RenderList<Camera>::Add(this); }
Camera::~Camera() { RenderList<Camera>::Remove(this); }

void Camera::ReadFields(const Fields& f) {
  orthographic = f.Bool("orthographic", orthographic);
  orthographicSize = f.Float("orthographicSize", orthographicSize);
  fieldOfView = f.Float("fieldOfView", fieldOfView);
  // Needs orthographic to be read already: the member's default of -100 would fail the perspective
  // check below, so a perspective camera falls back to 0.3.
  nearClipPlane = f.Float("nearClipPlane", orthographic ? nearClipPlane : 0.3f);
  farClipPlane = f.Float("farClipPlane", farClipPlane);
  backgroundColor = f.Color("background", backgroundColor);
  useSky = f.Bool("useSky", useSky);
  depth = f.Int("depth", depth);
  if (orthographicSize <= 0.f) f.Fail("orthographicSize", "must be above 0");
  if (!orthographic && (nearClipPlane <= 0.f || farClipPlane <= nearClipPlane))
    f.Fail("nearClipPlane", "a perspective camera needs 0 < near < far");
}

// Null when no camera is enabled; on equal depth the one earlier in the list wins.
Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : RenderList<Camera>::All())
    if (c->isActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
  return best;
}

glm::vec2 Camera::ScreenSize() {
  // At least one pixel each way, so aspect() never divides by zero.
  return {std::max(1, Input::screenWidth()), std::max(1, Input::screenHeight())};
}

float Camera::aspect() const {
  glm::vec2 s = ScreenSize();
  return s.x / s.y;
}

glm::mat4 Camera::ViewMatrix() const {
  // Our world looks along +Z from a camera; GL's eye looks along -Z.
  glm::mat4 world = glm::translate(glm::mat4(1.f), transform()->position()) * glm::mat4_cast(transform()->rotation());
  // The flip comes after the inverse: a point 5 units ahead has z 5 in camera space and -5 for GL.
  return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  float a = aspect();
  if (orthographic) {
    // Size 5 at aspect 2 shows 20 by 10 world units.
    float h = orthographicSize, w = h * a;
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  // glm::perspective with our tangent: the projection also places world-anchored interface
  // (health bars), which is part of the world the replays check.
  const float tanHalf = detmath::Tan(glm::radians(fieldOfView) / 2.f);
  glm::mat4 m(0.f);
  m[0][0] = 1.f / (a * tanHalf);
  m[1][1] = 1.f / tanHalf;
  m[2][2] = -(farClipPlane + nearClipPlane) / (farClipPlane - nearClipPlane);
  m[2][3] = -1.f;
  m[3][2] = -(2.f * farClipPlane * nearClipPlane) / (farClipPlane - nearClipPlane);
  return m;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.f);
  // A perspective w is 0 for points in the camera's own plane; dividing by 1 avoids infinities.
  glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0.f ? clip.w : 1.f);
  glm::vec2 s = ScreenSize();
  float dist = glm::dot(world - transform()->position(), transform()->forward());
  return {(ndc.x * 0.5f + 0.5f) * s.x, (ndc.y * 0.5f + 0.5f) * s.y, dist};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  glm::vec2 s = ScreenSize();
  glm::vec2 ndc = screen / s * 2.f - 1.f;
  glm::mat4 inv = glm::inverse(ViewProjection());
  glm::vec4 a = inv * glm::vec4(ndc, -1.f, 1.f), b = inv * glm::vec4(ndc, 1.f, 1.f);
  glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
  glm::vec3 dir = glm::normalize(pb - pa);
  if (orthographic) {
    // Start the ray in the camera's plane, as a player would expect from a flat view.
    glm::vec3 fwd = transform()->forward();
    // Slides the near-plane point along the view axis until its distance from the camera's plane
    // is 0.
    pa -= fwd * glm::dot(pa - transform()->position(), fwd);
    return {pa, fwd};
  }
  return {transform()->position(), dir};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  Ray r = ScreenPointToRay({screen.x, screen.y});
  if (orthographic) return r.origin + r.direction * screen.z;
  // z is the distance along the view axis, not along the ray.
  float cosA = glm::dot(r.direction, transform()->forward());
  // At 60 degrees off axis the cosine is 0.5, so a z of 10 lies 20 units along the ray.
  return r.origin + r.direction * (screen.z / std::max(cosA, 1e-4f));
}

}  // namespace engine::render

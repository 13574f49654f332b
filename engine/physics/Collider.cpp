/*
 * Turns collider settings into Bullet shapes and enters or removes colliders in PhysicsWorld as
 * they are enabled and disabled. For each kind, ShapeKey reduces the settings and the world scale
 * to the few numbers its shape depends on, and MakeShape builds from that same key. A collider
 * whose key is unchanged therefore needs no new shape.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Body.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace engine {

namespace {
uint64_t nextSerial = 1;
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

Collider::Collider() : body_(std::make_unique<Body>()) {
  body_->serial = nextSerial++;
  // The way back from a Bullet object to its collider; ColliderOf reads it.
  body_->object.setUserPointer(this);
}

Collider::~Collider() {
  // OnDisable normally took it out; a collider destroyed with the world torn down may not.
  if (body_->inWorld) PhysicsWorld::Instance().Remove(this);
}

void Collider::SetContactTags(const std::vector<std::string>& tags) {
  // Each call replaces the earlier tags, and an empty list leaves no bit set.
  contactMask_ = 0;
  for (const auto& t : tags) contactMask_ |= TagBit(t);
}

glm::vec3 Collider::worldCenter() const { return transform()->TransformPoint(center); }

void Collider::ReadFields(const Fields& f) {
  isTrigger = f.Bool("isTrigger", isTrigger);
  center = f.Vec3("center", center);
  if (f.Has("enabled")) SetEnabled(f.Bool("enabled"));
}

void Collider::OnEnable() { PhysicsWorld::Instance().Add(this); }
void Collider::OnDisable() { PhysicsWorld::Instance().Remove(this); }

void SphereCollider::ReadFields(const Fields& f) {
  Collider::ReadFields(f);
  radius = f.Float("radius", radius);
}
glm::vec4 SphereCollider::ShapeKey(const glm::vec3& s) const {
  // A sphere cannot stretch, so the largest axis wins, sign ignored: radius 0.5 at scale (1, -3,
  // 2) gives 1.5.
  return {radius * std::max(MaxAbs(s.x, s.y), std::fabs(s.z)), 0, 0, 0};
}
std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& s) const {
  return std::make_unique<btSphereShape>(std::max(1e-4f, ShapeKey(s).x));
}

void BoxCollider::ReadFields(const Fields& f) {
  Collider::ReadFields(f);
  size = f.Vec3("size", size);
}
glm::vec4 BoxCollider::ShapeKey(const glm::vec3& s) const {
  glm::vec3 h = glm::abs(size * s) * 0.5f;
  return {h.x, h.y, h.z, 0};
}
std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& s) const {
  // The floor keeps a flat or zero-sized box from having no thickness; it applies to the shape,
  // not to the key.
  glm::vec3 h = glm::max(glm::vec3(ShapeKey(s)), glm::vec3(1e-4f));
  auto box = std::make_unique<btBoxShape>(ToBt(h));
  box->setMargin(0.f);  // exact faces, so a ray or a touch starts where the box does
  return box;
}

void CapsuleCollider::ReadFields(const Fields& f) {
  Collider::ReadFields(f);
  radius = f.Float("radius", radius);
  height = f.Float("height", height);
  // 0, 1 and 2 are the X, Y and Z axes; a setting of 5 becomes 2.
  direction = std::clamp(f.Int("direction", direction), 0, 2);
}
glm::vec4 CapsuleCollider::ShapeKey(const glm::vec3& s) const {
  // Like the usual engines: the radius scales with the larger cross axis, the height with
  // the capsule's own axis; a capsule never gets shorter than its two caps.
  glm::vec3 a = glm::abs(s);
  float r, h;
  if (direction == 0) {
    r = radius * std::max(a.y, a.z), h = height * a.x;
  } else if (direction == 2) {
    r = radius * std::max(a.x, a.y), h = height * a.z;
  } else {
    r = radius * std::max(a.x, a.z), h = height * a.y;
  }
  // Radius 0.5 and height 2 along Y at scale (2, 1, 1) give r = 1 and h = 2, just the two caps.
  // The direction is part of the key because turning the axis changes the shape but not always its
  // sizes.
  return {r, std::max(h, 2.f * r), static_cast<float>(direction), 0};
}
float CapsuleCollider::worldRadius() const { return ShapeKey(transform()->lossyScale()).x; }
std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& s) const {
  glm::vec4 k = ShapeKey(s);
  // Bullet's capsule height leaves out the caps: radius 0.5 and total height 2 give a cylinder of
  // 1.
  float r = std::max(1e-4f, k.x), cyl = std::max(0.f, k.y - 2.f * k.x);
  if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
  if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
  return std::make_unique<btCapsuleShape>(r, cyl);
}

}  // namespace engine

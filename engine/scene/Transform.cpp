/*
 * Keeps a tree of transforms in which only local position, rotation and scale are stored. World
 * values are computed on each request by walking up the parent links, so nothing needs refreshing
 * when an ancestor moves, but each read costs the depth of the tree. World setters do the reverse
 * and convert into the parent's space before storing. SetParent changes both sides of a link,
 * parent_ and the parent's children_, which must always agree.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/math/DetRotation.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Scale applies to a point first, then rotation, then translation: with scale 2, no rotation and
// position (5,0,0), the point (1,0,0) lands on (7,0,0).
glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = localMatrix();
  for (Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition;
  return glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition, 1.f));
}

// Goes through the inverse of the parent's matrix, which exists only if no ancestor has a zero
// scale component.
void Transform::SetPosition(const glm::vec3& world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  localPosition = glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.f));
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation;
  for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation * q;
  return q;
}

// Removes the parent's turn from the left: under a parent yawed 30 degrees, a world yaw of 90 is
// stored as 60.
void Transform::SetRotation(const glm::quat& world) {
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(detmath::EulerAngles(rotation())); }

static glm::quat FromEuler(const glm::vec3& deg) {
  // Z, then X, then Y, the usual order for a Y-up game world.
  glm::vec3 r = glm::radians(deg);
  return detmath::AngleAxis(r.y, glm::vec3(0, 1, 0)) * detmath::AngleAxis(r.x, glm::vec3(1, 0, 0)) *
         detmath::AngleAxis(r.z, glm::vec3(0, 0, 1));
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = FromEuler(degrees); }

// Multiplies scales per axis and ignores rotation, so it is exact only while the axes line up. A
// parent scaled (2,1,1) over a child turned 90 degrees about Z gives (2,1,1), although the stretch
// falls on the child's Y.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale;
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale;
  return s;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

// The length of dir doesn't matter, since LookAt normalizes; a near-zero dir leaves the rotation
// alone.
void Transform::SetForward(const glm::vec3& dir) {
  if (glm::length(dir) < 1e-6f) return;
  LookAt(position() + dir);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 f = target - position();
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  glm::vec3 up = worldUp;
  // Within about 0.8 degrees of the up axis the cross product behind the look rotation
  // degenerates, so another up is used. This covers looking straight up or down with the default
  // worldUp.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAt looks down -Z; our forward is +Z.
  SetRotation(glm::quatLookAtLH(f, up));
}

// Multiplying on the right turns about the object's own axes rather than the parent's.
void Transform::Rotate(const glm::vec3& eulerDegrees) { localRotation = localRotation * FromEuler(eulerDegrees); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Must be read before relinking, as all three are computed through parent_.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // A world scale of 2 under a parent scaled 4 becomes a local 0.5; the floor prevents division
    // by zero.
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
    localScale = ws / glm::max(ps, glm::vec3(1e-6f));
  }
  // Comes last, so the owner sees finished links and local values.
  owner_->OnParentChanged();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) throw std::out_of_range("Transform::GetChild index " + std::to_string(i));
  return children_[static_cast<size_t>(i)];
}

// Each part is matched against direct children only, and the first match is taken without
// backtracking: with two children named "a", "a/b" searches just the first. An empty path looks
// for a child with an empty name, not for this transform.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

// Tests a child before its descendants and never tests this transform itself.
Transform* Transform::FindDeep(const std::string& name) const {
  for (Transform* c : children_) {
    if (c->owner_->name() == name) return c;
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  // Clamped after the removal, so the index counts among the other siblings: of 3 children 2
  // remain, and a huge index becomes 2, the end.
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}

}  // namespace engine

#pragma once
// Position, rotation (quaternion) and scale of an object, relative to its parent.
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  glm::vec3 localPosition{0.f};
  glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale{1.f};

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const;  // +Z
  glm::vec3 right() const;    // +X
  glm::vec3 up() const;       // +Y
  void SetForward(const glm::vec3& dir);
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
  void Rotate(const glm::vec3& eulerDegrees);  // in local space
  void Translate(const glm::vec3& delta) { SetPosition(position() + delta); }

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;

  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Child by name, or a path of names separated by '/'. Null when absent.
  Transform* Find(const std::string& path) const;
  // Depth-first search of the whole subtree by name.
  Transform* FindDeep(const std::string& name) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetSiblingIndex(int index);

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine

#pragma once
// An object in the world: a name, a tag, a transform and the components it owns.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class GameObject : public Object {
 public:
  // New objects go into the running world (Engine::Instance()).
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  static void Destroy(Object* obj, float delay = 0.f);
  static void DontDestroyOnLoad(GameObject* obj);
  // First active object with that name, in creation order.
  static GameObject* Find(const std::string& name);

  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Order of creation; never reused in a run, unlike the address of a destroyed object.
  uint64_t serial() const { return serial_; }
  // Kept up to date by SetActive and SetParent, so asking costs no walk up the parents.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool persistent() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), typeid(T), HooksOf<T>());
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (auto* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named operation on every component that bound it. False if none did.
  bool SendMessage(const std::string& name, const MessageArg& arg = {});

  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c, const std::type_info& type, uint8_t hooks);
  void OnParentChanged();
  void RefreshActiveInHierarchy();
  void ApplyActiveChange(bool wasActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children()) c->gameObject()->CollectInChildren(out, includeInactive);
  }

  // What every frame reads (flags, transform, components) first, the names last: a
  // crowd's objects do not fit the cache, and each line read costs.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroyPending_ = false;
  uint32_t pendingPass_ = 0;  // the engine's hook pass in which the destroy was asked
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t serial_ = 0;  // order of creation: the order of the engine's object list
  std::string name_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine

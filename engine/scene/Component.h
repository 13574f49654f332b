#pragma once
// A piece of behaviour attached to a game object. The engine calls its hooks in the frame
// order of Engine::Tick; every call is wrapped so an exception ends only that call.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Fields;

// Argument of a message sent by name (animation events, SendMessage).
struct MessageArg {
  float f = 0.f;
  int i = 0;
  std::string s;
};

// The per-frame hooks a component type overrides; the frame calls each hook only on the
// components whose type has it.
enum ComponentHook : uint8_t {
  kHookFixedUpdate = 1,
  kHookUpdate = 2,
  kHookLateUpdate = 4,
  kAllHooks = 7,
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const override;
  const std::string& tag() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  // Designer fields of a prefab, read before Awake.
  virtual void ReadFields(const Fields&) {}

  // Waiting routines owned by this component; they stop when it is destroyed or its object
  // is deactivated. StopAllCoroutines also drops the delayed calls it owns (DelayedCall.h).
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Named operations, called by animation events and SendMessage.
  void BindMessage(const std::string& name, std::function<void(const MessageArg&)> fn);
  bool HandleMessage(const std::string& name, const MessageArg& arg);

  template <class T>
  T* GetComponent() const;
  // Destroyed this frame; gone at the frame's end.
  bool destroyPending() const { return destroyPending_; }
  // Order of creation; never reused in a run, unlike the address of a destroyed component.
  uint64_t serial() const { return serial_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  uint8_t hooks_ = kAllHooks;
  uint32_t bucket_ = 0;   // the engine's list of components of this exact type
  uint64_t serial_ = 0;   // order of creation, within and across objects
  // Made at the first BindMessage: most components bind none, and a component's base then
  // fits one cache line, which every frame's walks read.
  std::unique_ptr<std::unordered_map<std::string, std::function<void(const MessageArg&)>>> messages_;
};

namespace detail {
// Whether T (or a base between it and Component) declares the hook. A hook the trait cannot
// see (declared private) counts as declared.
template <class T, class = void>
struct DeclaresFixedUpdate : std::true_type {};
template <class T>
struct DeclaresFixedUpdate<T, std::void_t<decltype(&T::FixedUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>> {};
template <class T, class = void>
struct DeclaresUpdate : std::true_type {};
template <class T>
struct DeclaresUpdate<T, std::void_t<decltype(&T::Update)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::Update), void (Component::*)()>> {};
template <class T, class = void>
struct DeclaresLateUpdate : std::true_type {};
template <class T>
struct DeclaresLateUpdate<T, std::void_t<decltype(&T::LateUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>> {};
}  // namespace detail

template <class T>
constexpr uint8_t HooksOf() {
  return (detail::DeclaresFixedUpdate<T>::value ? kHookFixedUpdate : 0) |
         (detail::DeclaresUpdate<T>::value ? kHookUpdate : 0) | (detail::DeclaresLateUpdate<T>::value ? kHookLateUpdate : 0);
}

// dynamic_cast<T*>(c) for a component, with the answer kept per concrete class: the class
// alone decides whether the cast succeeds and where the T part sits, so after the first time
// a lookup (GetComponent over an object's components, mostly failing casts) is one table
// search. Null stays null.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  const std::type_info* type = &typeid(*c);
  auto it = offsets.find(type);
  if (it == offsets.end()) {
    T* t = dynamic_cast<T*>(c);
    it = offsets.emplace(type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA).first;
  }
  return it->second == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
}

}  // namespace engine

// Component::GetComponent needs the whole GameObject; every user of Component gets it.
#include "engine/scene/GameObject.h"

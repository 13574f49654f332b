#pragma once
// A piece of behaviour attached to a game object. The engine calls its hooks in the frame
// order of Engine::Tick; every call is wrapped so an exception ends only that call.
#include <functional>
#include <string>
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
  // is deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Named operations, called by animation events and SendMessage.
  void BindMessage(const std::string& name, std::function<void(const MessageArg&)> fn);
  bool HandleMessage(const std::string& name, const MessageArg& arg);

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  std::unordered_map<std::string, std::function<void(const MessageArg&)>> messages_;
};

}  // namespace engine

// Component::GetComponent needs the whole GameObject; every user of Component gets it.
#include "engine/scene/GameObject.h"

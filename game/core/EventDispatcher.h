#pragma once
// The per-scene publish/subscribe hub. A fresh, empty bus is created on first use in each
// scene; the persistent data hub re-registers its listeners after every scene load.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/EventID.h"

// Raised by a failed argument check of the bus; carries the check's message.
class AssertionError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A callable bound to a target object and a named operation. Two listeners are equal when
// both match, whatever the callable captures.
struct EventListener {
  using Fn = std::function<void(engine::Component* sender, const void* param)>;
  const engine::Object* target = nullptr;
  std::shared_ptr<engine::Lifetime> targetLife;
  std::string operation;
  Fn fn;

  EventListener() = default;
  EventListener(const engine::Object* t, std::string op, Fn f)
      : target(t), targetLife(t ? t->lifetime() : nullptr), operation(std::move(op)), fn(std::move(f)) {}
  bool operator==(const EventListener& o) const { return target == o.target && operation == o.operation; }
  explicit operator bool() const { return static_cast<bool>(fn); }
  bool targetDestroyed() const { return targetLife && !targetLife->alive; }
};

class EventDispatcher : public engine::Component {
 public:
  static EventDispatcher* Instance();
  static bool IsNull();

  void RegisterListener(EventID eventID, EventListener callback);
  void PostEvent(EventID eventID, engine::Component* sender, const void* param = nullptr);
  void RemoveListener(EventID eventID, const EventListener& callback);
  void RemoveRedundancies();
  void ClearAllListener();
  int ListenerCount() const { return static_cast<int>(_listenersDict.size()); }
  // Listeners registered for one event (for tests and diagnostics).
  int ListenersOf(EventID eventID) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<EventDispatcher> s_instance;
  std::map<EventID, std::vector<EventListener>> _listenersDict;
};

// Shorthands used from any component.
namespace EventDispatcherExtension {
void PostEvent(engine::Component* sender, EventID eventID);
void PostEvent(engine::Component* sender, EventID eventID, const void* param);
void RegisterListener(engine::Component* sender, EventID eventID, EventListener callback);
}  // namespace EventDispatcherExtension

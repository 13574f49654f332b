/*
 * Delivers game events to registered listeners through one shared component, created on first use.
 * Listeners are kept in lists by event and called in order of registration; one that throws a
 * standard exception or has lost its target is logged and dropped while the rest still run. A list
 * that becomes empty leaves the map, so an event with an entry has at least one listener.
 * Callbacks may register, remove or post during a post, which is why PostEvent looks its list up
 * again and again.
 */
#include "game/core/EventDispatcher.h"

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameConfig.h"

using engine::log::Level;

namespace {
// The flag saves the formatting only; arguments are evaluated by the caller even with logging off,
// so they must be valid either way.
template <class... A>
void BusLog(Level level, fmt::format_string<A...> f, A&&... a) {
  if (GameConfig::isEnableLog) engine::log::Write(level, fmt::format(f, std::forward<A>(a)...));
}
}  // namespace

const char* ToString(EventID id) {
  switch (id) {
    case EventID::None: return "None";
    case EventID::UPDATEGOLD: return "UPDATEGOLD";
    case EventID::MONSTER_DEAD: return "MONSTER_DEAD";
    case EventID::UPGRADE_ATK: return "UPGRADE_ATK";
    case EventID::UPGRADE_SPEED: return "UPGRADE_SPEED";
    case EventID::UPDATE_CRIT: return "UPDATE_CRIT";
    case EventID::PLAY_GAME: return "PLAY_GAME";
    case EventID::WATCH_VIDEO: return "WATCH_VIDEO";
    case EventID::PLAY_BOXING: return "PLAY_BOXING";
    case EventID::PLAY_KATANA: return "PLAY_KATANA";
    case EventID::PLAY_AXE: return "PLAY_AXE";
    case EventID::USE_SKILL: return "USE_SKILL";
    case EventID::WIN_GAME: return "WIN_GAME";
    case EventID::GET_POWERUP_ATK: return "GET_POWERUP_ATK";
    case EventID::GET_POWERUP_SPEED: return "GET_POWERUP_SPEED";
    case EventID::GET_POWERUP_CRIT: return "GET_POWERUP_CRIT";
    case EventID::GET_POWERUP_DASH: return "GET_POWERUP_DASH";
    case EventID::GET_POWERUP_HPMAX: return "GET_POWERUP_HPMAX";
    case EventID::GET_POWERUP_HP: return "GET_POWERUP_HP";
    case EventID::UPDATE_HP: return "UPDATE_HP";
  }
  // Reached only by a value outside the cases above.
  return "?";
}

// Relies on Awake having set s_instance by the time AddComponent returns, since that is what gets
// handed back.
EventDispatcher* EventDispatcher::Instance() {
  if (!s_instance) {
    auto* go = engine::GameObject::Create("Singleton EventDispatcher");
    go->AddComponent<EventDispatcher>();
    BusLog(Level::Info, "Create singleton : {}", go->name());
  }
  return s_instance.get();
}

bool EventDispatcher::IsNull() { return !s_instance; }

// The first instance claims the slot. A later one destroys its whole game object, not just this
// component.
void EventDispatcher::Awake() {
  if (!s_instance || s_instance.get() == this) {
    s_instance = this;
    return;
  }
  BusLog(Level::Warn, "An instance of EventDispatcher already exist : <{}>, So destroy this instance : <{}>!!",
         s_instance->name(), name());
  engine::GameObject::Destroy(gameObject());
}

void EventDispatcher::OnDestroy() {
  BusLog(Level::Info, "Destroy EventDispatcher");
  ClearAllListener();
  // Only the registered instance clears the slot; a duplicate being destroyed must leave the first
  // one in place.
  if (s_instance.get() == this) s_instance.reset();
}

// Refuses an empty callback and the None event by throwing. The same callback may be registered
// twice and is then called twice.
void EventDispatcher::RegisterListener(EventID eventID, EventListener callback) {
  if (!callback) throw AssertionError(fmt::format("AddListener, event {}, callback = null !!", ToString(eventID)));
  if (eventID == EventID::None) throw AssertionError("RegisterListener, event = None !!");
  _listenersDict[eventID].push_back(std::move(callback));
}

// Runs the listeners at once, inside this call, so param only has to live until it returns. A
// missing or dead sender throws before any listener runs.
void EventDispatcher::PostEvent(EventID eventID, engine::Component* sender, const void* param) {
  if (eventID == EventID::None) throw AssertionError("PostEvent, event = None !!");
  if (!sender || !sender->IsAlive())
    throw AssertionError(fmt::format("PostEvent, event {}, sender = null !!", ToString(eventID)));
  auto it = _listenersDict.find(eventID);
  if (it == _listenersDict.end()) {
    BusLog(Level::Warn, "PostEvent, event : {}, no listener for this event", ToString(eventID));
    return;
  }
  // The length is taken now: listeners added by a listener wait for the next post.
  int n = static_cast<int>(it->second.size());
  for (int i = 0; i < n; ++i) {
    // Re-find each time: a nested post may have removed the entry.
    auto cur = _listenersDict.find(eventID);
    if (cur == _listenersDict.end() || i >= static_cast<int>(cur->second.size())) break;
    // A copy, because the callback may add or remove listeners and so move or free the stored one
    // while it is running.
    EventListener listener = cur->second[static_cast<size_t>(i)];
    std::string failure;
    if (listener.targetDestroyed()) {
      // Its callable would run on a freed object; such a listener fails like one that throws.
      failure = "the listener's target has been destroyed";
    } else {
      try {
        listener.fn(sender, param);
        continue;
      } catch (const std::exception& e) {
        // Only standard exceptions are turned into a removal; anything else thrown passes through
        // to the poster.
        failure = e.what();
      }
    }
    BusLog(Level::Warn, "Error when PostEvent : {}, message : {}", ToString(eventID), failure);
    BusLog(Level::Error, "Remove listener at {} that cause the exception, message: {}", ToString(eventID), failure);
    BusLog(Level::Error, "{}", listener.target && !listener.targetDestroyed() ? listener.target->name()
                                                                             : std::string("null"));
    // Found anew, since the callback may have changed the map before it failed.
    auto again = _listenersDict.find(eventID);
    if (again != _listenersDict.end() && i < static_cast<int>(again->second.size())) {
      again->second.erase(again->second.begin() + i);
      if (again->second.empty()) _listenersDict.erase(again);
    }
    // Both step back to make up for the removal. With A, B, C and B failing at i = 1, n becomes 2
    // and i 0; the loop raises i to 1, where C now stands.
    --n;
    --i;
  }
}

// Takes out the first match only, so a callback registered twice needs two calls. Nothing happens
// if the event has listeners but not this one.
void EventDispatcher::RemoveListener(EventID eventID, const EventListener& callback) {
  auto it = _listenersDict.find(eventID);
  if (it == _listenersDict.end()) {
    BusLog(Level::Warn, "RemoveListener, event : {}, no listener found", ToString(eventID));
    return;
  }
  auto& list = it->second;
  for (auto l = list.begin(); l != list.end(); ++l) {
    if (*l == callback) {
      list.erase(l);
      break;
    }
  }
  if (list.empty()) _listenersDict.erase(it);
}

void EventDispatcher::RemoveRedundancies() {
  for (auto it = _listenersDict.begin(); it != _listenersDict.end();) {
    auto& list = it->second;
    // Goes backwards so that an erase shifts only entries already visited.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      auto& l = list[static_cast<size_t>(i)];
      if (!l || l.targetDestroyed()) list.erase(list.begin() + i);
    }
    // Erasing from the map invalidates it, so the loop goes on from the iterator that erase
    // returns.
    it = list.empty() ? _listenersDict.erase(it) : std::next(it);
  }
}

void EventDispatcher::ClearAllListener() { _listenersDict.clear(); }

int EventDispatcher::ListenersOf(EventID eventID) const {
  auto it = _listenersDict.find(eventID);
  return it == _listenersDict.end() ? 0 : static_cast<int>(it->second.size());
}

namespace EventDispatcherExtension {
void PostEvent(engine::Component* sender, EventID eventID) {
  EventDispatcher::Instance()->PostEvent(eventID, sender, nullptr);
}
void PostEvent(engine::Component* sender, EventID eventID, const void* param) {
  EventDispatcher::Instance()->PostEvent(eventID, sender, param);
}
// The component argument is unused here: the listener's target is whatever the callback itself
// carries.
void RegisterListener(engine::Component*, EventID eventID, EventListener callback) {
  EventDispatcher::Instance()->RegisterListener(eventID, std::move(callback));
}
}  // namespace EventDispatcherExtension

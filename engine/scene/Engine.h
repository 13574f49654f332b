#pragma once
// The world: every live object, the scene being shown, and the frame loop.
// One frame, in order (Tick):
//   begin-frame systems (network deliveries) -> pending scene load -> Start of new components
//   -> fixed steps (FixedUpdate, physics and triggers, physics waits) -> Update -> routines
//   -> tweens -> animation systems -> LateUpdate -> render -> end-of-frame routines
//   -> deferred destroys.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routines.h"

namespace engine {

// A subsystem the loop drives (physics world, animators, renderer, audio, network pump).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep(float) {}
  virtual void AfterUpdate(float) {}
  virtual void Render() {}
};

// Watches what goes into each frame (the replay recorder and player); at most one.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // Just before the frame takes its input (Input::BeginFrame), modal frames included: the
  // events queued for it are what the window or a driver delivered (the engine's own cancels
  // of a modal's take-over are added by BeginFrame and come again in a replay).
  virtual void FrameInput(float) {}
  // Just before the objects of a scene are built.
  virtual void SceneWillBuild(const std::string&) {}
  // Focus (kind 0) and pause (kind 1) notifications, before they reach the components;
  // false keeps them from the components (a replay ignores the live window's).
  virtual bool AppEvent(int, bool) { return true; }
};

struct AsyncOperation {
  float progress = 0.f;
  bool isDone = false;
};

// Told of every exception SafeCall catches, after it is logged (the game keeps a bug report).
using ExceptionHook = void (*)(const std::string& message);
inline ExceptionHook g_exceptionHook = nullptr;
inline void SetExceptionHook(ExceptionHook hook) { g_exceptionHook = hook; }

// Runs a call into game code; an exception is logged with the object's name and ends only
// that call.
template <class F>
void SafeCall(const Object* who, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    std::string m = fmt::format("exception in {}.{}: {}", who && who->IsAlive() ? who->name() : std::string("?"), what,
                                e.what());
    log::Error(m);
    if (g_exceptionHook) g_exceptionHook(m);
  } catch (...) {
    std::string m = fmt::format("unknown exception in {}.{}", who && who->IsAlive() ? who->name() : std::string("?"), what);
    log::Error(m);
    if (g_exceptionHook) g_exceptionHook(m);
  }
}

class Engine {
 public:
  static Engine& Instance();

  // Scenes are built by code registered under their name.
  void RegisterScene(const std::string& name, std::function<void()> build);
  bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  // Both take effect at the start of the next frame; the old scene's objects are destroyed
  // except those marked to survive, then the new scene is built and listeners are told.
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  // The scene the next frame will load (empty when none is asked for).
  const std::string& pendingSceneName() const { return pendingScene_; }
  int sceneLoadCount() const { return sceneLoads_; }
  // Objects gone so far (their lifetimes ended). While it stands still, every object a
  // component holds on to is still there: no need to read each one's lifetime.
  uint64_t objectsDestroyed() const { return objectsDestroyed_; }
  // Called after every scene load while the owner lives.
  void AddSceneLoadedListener(Object* owner, std::function<void(const std::string&)> fn);

  void SetFrameObserver(FrameObserver* o) { observer_ = o; }
  FrameObserver* frameObserver() const { return observer_; }

  void AddSystem(EngineSystem* s);
  void RemoveSystem(EngineSystem* s);

  // One frame of the given real duration.
  void Tick(float unscaledDelta);
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  // Destroys every object (end of the program, or between tests).
  void Reset();

  // While set, a frame runs only this component (and the systems' network and render hooks):
  // no game or interface time passes and nothing else updates, as a phone freezes the game
  // under a full-screen ad. The modal owns all input: the interface below sees no press or
  // release, and what was held when it opened or pressed on it is cancelled for the world
  // below once it closes (Input::BeginModal / EndModal).
  void SetModal(Component* c) { modal_ = c; }
  Component* modal() const { return modal_.get(); }
  // True inside a frame that runs only the modal (systems' BeginFrame and Render see it).
  bool inModalFrame() const { return inModalFrame_; }

  Routines& routines() { return routines_; }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // The first component of type T (or derived) in object order, as a walk of every object
  // would find it, read from the per-type lists: no walk.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    Component* best = nullptr;
    for (const TypeList* list : ListsOf<T>()) {
      for (Component* c : list->items) {
        if (!Findable(c, includeInactive)) continue;
        if (!best || Before(c, best)) best = c;
        break;  // each list is in object order
      }
    }
    return ComponentCast<T>(best);
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<Component*> found;
    const auto& lists = ListsOf<T>();
    for (const TypeList* list : lists)
      for (Component* c : list->items)
        if (Findable(c, includeInactive)) found.push_back(c);
    if (lists.size() > 1) std::sort(found.begin(), found.end(), Before);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(ComponentCast<T>(c));
    return out;
  }

  // Prefab building adds components without running their hooks, then activates the tree.
  void SuspendLifecycle(bool on) { suspended_ = on; }
  bool lifecycleSuspended() const { return suspended_; }
  void ActivateTree(GameObject* root);

  // Internal, used by GameObject and Component.
  GameObject* CreateObject(const std::string& name, Transform* parent);
  void Destroy(Object* obj, float delay);
  void QueueStart(Component* c);
  void ComponentEnabled(Component* c);
  void ComponentDisabled(Component* c);
  void Index(Component* c, const std::type_info& type);

 private:
  // Every live component of one exact type, and the components with one hook, each in the
  // order a walk of the object list would meet them (object, then component creation).
  struct TypeList {
    std::type_index type;
    std::vector<Component*> items;
  };
  struct TypeQuery {
    size_t seen = 0;                   // lists classified so far
    std::vector<const TypeList*> matching;
    std::vector<const TypeList*> unknown;  // empty when classified: no instance to ask
  };
  static bool Before(const Component* a, const Component* b) {
    return a->owner_->serial_ != b->owner_->serial_ ? a->owner_->serial_ < b->owner_->serial_ : a->serial_ < b->serial_;
  }
  static bool Findable(const Component* c, bool includeInactive) {
    return !c->destroyPending_ && !c->owner_->destroyPending_ && (includeInactive || c->owner_->activeInHierarchy_);
  }
  template <class T>
  const std::vector<const TypeList*>& ListsOf() const {
    TypeQuery& q = queries_[std::type_index(typeid(T))];
    while (q.seen < typeLists_.size()) q.unknown.push_back(typeLists_[q.seen++].get());
    for (size_t i = 0; i < q.unknown.size();) {
      const TypeList* l = q.unknown[i];
      if (l->items.empty()) {
        ++i;
        continue;
      }
      if (dynamic_cast<T*>(l->items.front())) q.matching.push_back(l);
      q.unknown[i] = q.unknown.back();
      q.unknown.pop_back();
    }
    return q.matching;
  }
  static void InsertOrdered(std::vector<Component*>& v, Component* c);
  static void EraseOrdered(std::vector<Component*>& v, Component* c);
  void Unindex(Component* c);
  void UnindexDead();

  Engine() = default;
  void ProcessSceneLoad();
  void RunStarts();
  template <class F>
  void EachComponent(const char* what, F&& hook);
  template <class F>
  void EachHooked(int hook, const char* what, F&& call);
  void ProcessDestroys(bool all);
  void DestroyObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> snapshot_;  // reused each phase, so a frame allocates nothing here
  std::vector<std::unique_ptr<TypeList>> typeLists_;
  std::unordered_map<std::type_index, uint32_t> typeListIndex_;
  mutable std::unordered_map<std::type_index, TypeQuery> queries_;
  std::vector<Component*> hooked_[3];  // FixedUpdate, Update, LateUpdate
  uint32_t pass_ = 0;                  // the latest pass of EachHooked
  uint64_t nextSerial_ = 1;
  uint64_t objectsDestroyed_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> startBatch_;
  struct DelayedDestroy {
    Object* obj;
    std::shared_ptr<Lifetime> life;
    float at;
  };
  std::vector<DelayedDestroy> destroyQueue_;
  std::vector<EngineSystem*> systems_;
  Routines routines_;
  std::map<std::string, std::function<void()>> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation> pendingOp_;
  int sceneLoads_ = 0;
  struct SceneListener {
    std::shared_ptr<Lifetime> life;
    std::function<void(const std::string&)> fn;
  };
  std::vector<SceneListener> sceneListeners_;
  bool suspended_ = false;
  Ref<Component> modal_;
  FrameObserver* observer_ = nullptr;
  bool modalRan_ = false;      // the last frame ran only the modal
  bool inModalFrame_ = false;
  void ModalFrame(float unscaledDelta);
};

}  // namespace engine

#include "engine/scene/Engine.h"

#include <algorithm>

#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"

namespace engine {

Engine& Engine::Instance() {
  static Engine engine;
  return engine;
}

void Engine::RegisterScene(const std::string& name, std::function<void()> build) { scenes_[name] = std::move(build); }

void Engine::LoadScene(const std::string& name) { LoadSceneAsync(name); }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  pendingScene_ = name;
  pendingOp_ = std::make_shared<AsyncOperation>();
  return pendingOp_;
}

void Engine::AddSceneLoadedListener(Object* owner, std::function<void(const std::string&)> fn) {
  sceneListeners_.push_back({owner ? owner->lifetime() : nullptr, std::move(fn)});
}

void Engine::AddSystem(EngineSystem* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void Engine::RemoveSystem(EngineSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(name)));
  GameObject* go = objects_.back().get();
  go->serial_ = nextSerial_++;
  if (parent) go->transform_.SetParent(parent, false);
  return go;
}

void Engine::Destroy(Object* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  if (delay <= 0.f) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
      if (!go->destroyPending_) go->pendingPass_ = pass_;
      go->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
      c->destroyPending_ = true;
    }
  }
  destroyQueue_.push_back({obj, obj->lifetime(), Time::time + delay});
}

void Engine::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.emplace_back(c);
}

void Engine::ComponentEnabled(Component* c) {
  SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
  QueueStart(c);
}

void Engine::ComponentDisabled(Component* c) { SafeCall(c, "OnDisable", [&] { c->OnDisable(); }); }

// Lists stay in object order; new objects' components, nearly all of them, go at the end.
void Engine::InsertOrdered(std::vector<Component*>& v, Component* c) {
  if (v.empty() || Before(v.back(), c)) {
    v.push_back(c);
    return;
  }
  v.insert(std::upper_bound(v.begin(), v.end(), c, Before), c);
}

void Engine::EraseOrdered(std::vector<Component*>& v, Component* c) {
  auto it = std::lower_bound(v.begin(), v.end(), c, Before);
  if (it != v.end() && *it == c) v.erase(it);
}

void Engine::Index(Component* c, const std::type_info& type) {
  c->serial_ = nextSerial_++;
  auto [it, added] = typeListIndex_.try_emplace(std::type_index(type), static_cast<uint32_t>(typeLists_.size()));
  if (added) typeLists_.push_back(std::make_unique<TypeList>(TypeList{std::type_index(type), {}}));
  c->bucket_ = it->second;
  InsertOrdered(typeLists_[c->bucket_]->items, c);
  for (int h = 0; h < 3; ++h)
    if (c->hooks_ & (1 << h)) InsertOrdered(hooked_[h], c);
}

void Engine::Unindex(Component* c) {
  EraseOrdered(typeLists_[c->bucket_]->items, c);
  for (int h = 0; h < 3; ++h)
    if (c->hooks_ & (1 << h)) EraseOrdered(hooked_[h], c);
}

// After whole objects went down: their components are marked dead but not yet freed.
void Engine::UnindexDead() {
  auto dead = [](Component* c) { return !c->IsAlive() || !c->owner_->IsAlive(); };
  for (auto& l : typeLists_) l->items.erase(std::remove_if(l->items.begin(), l->items.end(), dead), l->items.end());
  for (auto& v : hooked_) v.erase(std::remove_if(v.begin(), v.end(), dead), v.end());
}

void Engine::ActivateTree(GameObject* root) {
  if (!root->activeInHierarchy()) return;
  // Awake and enable each active object's components, parents before children.
  std::vector<GameObject*> order{root};
  for (size_t i = 0; i < order.size(); ++i)
    for (Transform* c : order[i]->transform_.children())
      if (c->gameObject()->activeSelf()) order.push_back(c->gameObject());
  for (GameObject* go : order) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      if (!c->awoken_) {
        c->awoken_ = true;
        SafeCall(c, "Awake", [&] { c->Awake(); });
      }
      if (c->enabled_ && go->activeInHierarchy()) ComponentEnabled(c);
    }
  }
}

void Engine::RunStarts() {
  while (!startQueue_.empty()) {
    startBatch_.swap(startQueue_);
    for (auto& ref : startBatch_) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      SafeCall(c, "Start", [&] { c->Start(); });
    }
    startBatch_.clear();
  }
}

// The components whose type has the hook; the copy keeps the pass to the components that
// existed at its start, as EachComponent does.
// An object destroyed during the pass still has its components' hooks called in it (it was
// live when the pass began); one destroyed before is skipped. The pass number stamped on
// the object at its destroy tells the two apart, so the list is copied as it is and each
// component and object is read once, in the loop that calls it.
template <class F>
void Engine::EachHooked(int hook, const char* what, F&& call) {
  ++pass_;
  snapshot_.assign(hooked_[hook].begin(), hooked_[hook].end());
  // Thousands of components wait on memory, not on arithmetic: each component is fetched
  // a few ahead, and its object once the component is there.
  constexpr size_t kAhead = 4;
  const size_t n = snapshot_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 2 * kAhead < n) __builtin_prefetch(snapshot_[i + 2 * kAhead]);
    if (i + kAhead < n) __builtin_prefetch(snapshot_[i + kAhead]->owner_);
    Component* c = snapshot_[i];
    const GameObject* o = c->owner_;
    if (!c->started_ || c->destroyPending_ || !c->enabled_ || !o->activeInHierarchy_) continue;
    if (o->destroyPending_ && o->pendingPass_ != pass_) continue;
    SafeCall(c, what, [&] { call(c); });
  }
}

template <class F>
void Engine::EachComponent(const char* what, F&& hook) {
  snapshot_.clear();
  for (auto& o : objects_) {
    if (o->destroyPending_) continue;
    for (auto& c : o->components_) snapshot_.push_back(c.get());
  }
  // Components created during this pass wait for the next one; destroys are deferred, so
  // every pointer here stays valid for the whole pass.
  for (size_t i = 0; i < snapshot_.size(); ++i) {
    Component* c = snapshot_[i];
    if (!c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
    SafeCall(c, what, [&] { hook(c); });
  }
}

void Engine::ModalFrame(float unscaledDelta) {
  Component* c = modal_.get();
  if (!modalRan_) Input::BeginModal();
  modalRan_ = true;
  inModalFrame_ = true;
  Time::drawnFrames++;
  if (observer_) observer_->FrameInput(unscaledDelta);
  Input::BeginFrame();
  // Network deliveries still arrive; the interface system sees the flag and routes nothing.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
  const float savedDelta = Time::deltaTime;
  Time::deltaTime = 0.f;
  Time::unscaledDeltaTime = unscaledDelta;
  SafeCall(c, "Update", [&] { c->Update(); });
  if (modal_) SafeCall(c, "LateUpdate", [&] { c->LateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  Time::deltaTime = savedDelta;
  inModalFrame_ = false;
}

void Engine::Tick(float unscaledDelta) {
  unscaledDelta = std::max(0.f, unscaledDelta);
  if (modal_ && modal_->isActiveAndEnabled()) {
    ModalFrame(unscaledDelta);
    return;
  }
  Time::frameCount++;
  Time::drawnFrames++;
  Time::unscaledDeltaTime = unscaledDelta;
  Time::unscaledTime += unscaledDelta;
  Time::realtimeSinceStartup += unscaledDelta;
  Time::deltaTime = std::min(unscaledDelta, Time::maximumDeltaTime) * Time::timeScale;
  Time::time += Time::deltaTime;

  if (modalRan_) {
    modalRan_ = false;
    Input::EndModal();
  }
  if (observer_) observer_->FrameInput(unscaledDelta);
  Input::BeginFrame();
  // By index: a system may be added while they run (the first collider or animator made
  // by a network delivery), which grows the list under the loop.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
  ProcessSceneLoad();
  RunStarts();

  // Physics catches up with game time in fixed steps (a bounded number per frame).
  const float frameDelta = Time::deltaTime;
  int steps = 0;
  while (Time::fixedTime + Time::fixedDeltaTime <= Time::time + 1e-6f && steps < 16) {
    ++steps;
    Time::fixedTime += Time::fixedDeltaTime;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    EachHooked(0, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(Time::fixedDeltaTime);
    routines_.AfterFixedStep();
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
    RunStarts();
  }
  if (steps == 16) Time::fixedTime = Time::time;  // too far behind: drop the backlog

  EachHooked(1, "Update", [](Component* c) { c->Update(); });
  routines_.AfterUpdate();
  DelayedCalls::RunDue();
  Tweens::Update(Time::deltaTime, Time::unscaledDeltaTime);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate(Time::deltaTime);
  EachHooked(2, "LateUpdate", [](Component* c) { c->LateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  routines_.EndOfFrame();
  ProcessDestroys(false);
}

void Engine::ProcessSceneLoad() {
  if (pendingScene_.empty()) return;
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  auto op = std::move(pendingOp_);
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    // A scene that does not exist is reported; the load never completes.
    log::Errorf("scene '{}' does not exist", name);
    return;
  }
  // Unload: every object not marked to survive, at once.
  for (auto& o : objects_)
    if (!o->persistent()) o->destroyPending_ = true;
  ProcessDestroys(true);
  activeScene_ = name;
  if (observer_) observer_->SceneWillBuild(name);
  SafeCall(nullptr, ("build scene " + name).c_str(), it->second);
  ++sceneLoads_;
  if (op) {
    op->progress = 1.f;
    op->isDone = true;
  }
  for (size_t i = 0; i < sceneListeners_.size(); ++i) {
    auto l = sceneListeners_[i];
    if (l.life && !l.life->alive) continue;
    SafeCall(nullptr, "sceneLoaded", [&] { l.fn(name); });
  }
  sceneListeners_.erase(std::remove_if(sceneListeners_.begin(), sceneListeners_.end(),
                                       [](const SceneListener& l) { return l.life && !l.life->alive; }),
                        sceneListeners_.end());
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject* go = c->owner_;
  if (c->awoken_) {
    if (c->enabled_ && go->activeInHierarchy()) SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
    SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  routines_.StopAll(c);
  Tweens::Kill(c);
  c->lifetime()->alive = false;
  Unindex(c);
  auto& v = go->components_;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
}

void Engine::DestroyObjectNow(GameObject* go) {
  // Children first go down with their parent.
  go->destroyPending_ = true;
  std::vector<GameObject*> subtree{go};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform_.children()) subtree.push_back(c->gameObject());
  for (GameObject* o : subtree) {
    o->destroyPending_ = true;
    bool active = o->activeInHierarchy();
    for (auto& c : o->components_) {
      if (!c->awoken_) continue;
      if (c->enabled_ && active) SafeCall(c.get(), "OnDisable", [&] { c->OnDisable(); });
      SafeCall(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    }
    Tweens::Kill(o);
    for (auto& c : o->components_) {
      routines_.StopAll(c.get());
      Tweens::Kill(c.get());
      c->lifetime()->alive = false;
    }
    o->lifetime()->alive = false;
    ++objectsDestroyed_;
  }
  if (Transform* p = go->transform_.parent()) {
    auto& c = p->children_;
    c.erase(std::remove(c.begin(), c.end(), &go->transform_), c.end());
    go->transform_.parent_ = nullptr;
  }
}

void Engine::ProcessDestroys(bool all) {
  // Due delayed destroys become pending.
  bool any = all;
  for (auto& d : destroyQueue_) {
    if (!d.life->alive || d.at > Time::time) continue;
    any = true;
    if (auto* go = dynamic_cast<GameObject*>(d.obj)) go->destroyPending_ = true;
    else if (auto* c = dynamic_cast<Component*>(d.obj)) c->destroyPending_ = true;
  }
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                     [](const DelayedDestroy& d) { return !d.life->alive || d.at <= Time::time; }),
                      destroyQueue_.end());
  if (!any) return;
  // Components first (their objects stay), then whole objects, then free the memory.
  for (auto& o : objects_) {
    if (o->destroyPending_) continue;
    for (size_t i = 0; i < o->components_.size();) {
      Component* c = o->components_[i].get();
      if (c->destroyPending_) {
        DestroyComponentNow(c);
      } else {
        ++i;
      }
    }
  }
  bool objectsDown = false;
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->destroyPending_ && o->IsAlive()) {
      DestroyObjectNow(o);
      objectsDown = true;
    }
  }
  if (objectsDown) UnindexDead();
  // Parent pointers of freed objects are cleared above; free in one sweep.
  auto dead = std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return o->IsAlive(); });
  std::vector<std::unique_ptr<GameObject>> doomed;
  for (auto it = dead; it != objects_.end(); ++it) doomed.push_back(std::move(*it));
  objects_.erase(dead, objects_.end());
  for (auto& o : doomed) o->transform_.children_.clear();
  doomed.clear();
}

void Engine::SendApplicationPause(bool paused) {
  if (observer_ && !observer_->AppEvent(1, paused)) return;
  EachComponent("OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::SendApplicationFocus(bool focused) {
  if (observer_ && !observer_->AppEvent(0, focused)) return;
  EachComponent("OnApplicationFocus", [focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::Reset() {
  for (auto& o : objects_) o->destroyPending_ = true;
  ProcessDestroys(true);
  destroyQueue_.clear();
  startQueue_.clear();
  routines_.Clear();
  Tweens::Clear();
  sceneListeners_.clear();
  modal_.reset();
  modalRan_ = inModalFrame_ = false;
  pendingScene_.clear();
  pendingOp_.reset();
  activeScene_.clear();
  Time::deltaTime = Time::unscaledDeltaTime = Time::time = Time::unscaledTime = Time::fixedTime = 0.f;
  Time::timeScale = 1.f;
  Time::frameCount = 0;
  Time::drawnFrames = 0;
  Time::realtimeSinceStartup = 0.0;
}

}  // namespace engine

/*
 * Puts new objects into the engine's world and carries changes of activity down the transform
 * tree. SetActive sets the object's own flag and refreshes the cached flags of the subtree; unless
 * lifecycle hooks are suspended, it then has the tree activated or deactivated. Attach takes
 * ownership of a component, indexes it, and wakes it at once only in an active object. Calls into
 * Awake and message handlers go through SafeCall, so an exception in one component does not stop
 * the rest.
 */
#include "engine/scene/GameObject.h"

#include <vector>

#include "engine/scene/Engine.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return Engine::Instance().CreateObject(name, parent);
}

void GameObject::Destroy(Object* obj, float delay) { Engine::Instance().Destroy(obj, delay); }

// The mark goes on the root, and persistent() reads it there, so a child moved under another root
// follows that root's mark.
void GameObject::DontDestroyOnLoad(GameObject* obj) {
  if (obj) obj->transform_.root()->gameObject()->persistent_ = true;
}

GameObject* GameObject::Find(const std::string& name) {
  for (auto& o : Engine::Instance().objects())
    if (o->name_ == name && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  // A child's flag depends only on its own switch and this value, so an unchanged value ends the
  // descent.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (Transform* c : transform_.children()) c->gameObject()->RefreshActiveInHierarchy();
}

bool GameObject::persistent() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject()->persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> c, const std::type_info& type, uint8_t hooks) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->hooks_ = hooks;
  components_.push_back(std::move(c));
  Engine& e = Engine::Instance();
  e.Index(raw, type);
  if (e.lifecycleSuspended() || !activeInHierarchy()) return;
  raw->awoken_ = true;
  SafeCall(raw, "Awake", [&] { raw->Awake(); });
  // Awake may have disabled the component or switched its object off, so the conditions are tested
  // afresh.
  if (raw->enabled_ && activeInHierarchy() && raw->IsAlive()) e.ComponentEnabled(raw);
}

// Deactivation: disable every component of the subtree and stop its routines. The subtree
// is taken before any OnDisable runs: a parent that switches a child off in its OnDisable
// (a strike putting its damage box away) must not leave that child's components enabled.
static void Deactivate(GameObject* root) {
  Engine& e = Engine::Instance();
  // Children switched off themselves are left out: their subtrees were already inactive.
  std::vector<GameObject*> order{root};
  for (size_t i = 0; i < order.size(); ++i)
    for (Transform* t : order[i]->transform()->children())
      if (t->gameObject()->activeSelf()) order.push_back(t->gameObject());
  for (GameObject* go : order) {
    // Indexed, with the size read each time, because a hook may add components and move the
    // vector's storage.
    for (size_t i = 0; i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      if (c->enabled()) e.ComponentDisabled(c);
      c->StopAllCoroutines();
    }
  }
}

void GameObject::ApplyActiveChange(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  if (now) {
    Engine::Instance().ActivateTree(this);
  } else {
    Deactivate(this);
  }
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  // Must be read before the refresh overwrites the cached flag.
  bool was = activeInHierarchy();
  activeSelf_ = on;
  RefreshActiveInHierarchy();
  if (!Engine::Instance().lifecycleSuspended()) ApplyActiveChange(was);
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

bool GameObject::SendMessage(const std::string& name, const MessageArg& arg) {
  bool handled = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyPending_) continue;
    // A handler that throws leaves handled as it was, and later components still get the message.
    SafeCall(c, name.c_str(), [&] { handled |= c->HandleMessage(name, arg); });
  }
  return handled;
}

}  // namespace engine

/*
 * Ties a component to its object and to the engine's shared services. Identity and activity are
 * read through the owner, while enable changes and routines go through the single Engine instance.
 * Messages stay local, in a table made at the first binding.
 */
#include "engine/scene/Component.h"

#include "engine/scene/DelayedCall.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored, so a component not yet awake or on an inactive object gets its
  // OnEnable later, when ActivateTree reads it.
  if (!awoken_ || !owner_->activeInHierarchy() || Engine::Instance().lifecycleSuspended()) return;
  if (on) Engine::Instance().ComponentEnabled(this);
  else Engine::Instance().ComponentDisabled(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // Only the object's activity counts here: a disabled component can still start a routine. A
  // refused start returns 0.
  if (!owner_ || !owner_->activeInHierarchy()) {
    log::Warnf("{}: a routine cannot start on an inactive object", name());
    return 0;
  }
  return Engine::Instance().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Instance().routines().Stop(handle); }
void Component::StopAllCoroutines() {
  Engine::Instance().routines().StopAll(this);
  DelayedCalls::DropOwnedBy(this);
}

void Component::BindMessage(const std::string& name, std::function<void(const MessageArg&)> fn) {
  if (!messages_) messages_ = std::make_unique<std::unordered_map<std::string, std::function<void(const MessageArg&)>>>();
  (*messages_)[name] = std::move(fn);
}

bool Component::HandleMessage(const std::string& name, const MessageArg& arg) {
  if (!messages_) return false;
  auto it = messages_->find(name);
  if (it == messages_->end()) return false;
  it->second(arg);
  return true;
}

}  // namespace engine

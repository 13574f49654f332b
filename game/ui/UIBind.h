#pragma once
// Screens bind their widgets by name: a template names each widget after the field that
// uses it ("btClose", "txtCoin"), anywhere below the screen's root. A missing widget is
// logged once with the screen's name and leaves the field empty.
#include <string>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"

namespace uibind {

inline engine::GameObject* Object(engine::Component* owner, const std::string& name, bool required = true) {
  engine::Transform* t = owner->transform()->FindDeep(name);
  if (!t) {
    if (required) engine::log::Errorf("screen '{}' has no widget named '{}'", owner->name(), name);
    return nullptr;
  }
  return t->gameObject();
}

template <class T>
T* Get(engine::Component* owner, const std::string& name, bool required = true) {
  engine::GameObject* go = Object(owner, name, required);
  if (!go) return nullptr;
  T* c = go->GetComponent<T>();
  if (!c && required) engine::log::Errorf("widget '{}' of screen '{}' lacks the expected component", name, owner->name());
  return c;
}

}  // namespace uibind

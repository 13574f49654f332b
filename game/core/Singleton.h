#pragma once
// Lazy accessor of a manager component: finds it in the loaded scenes, or creates an object
// named after the type with a fresh component. Never registers an instance by itself.
#include <cxxabi.h>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (!instance) {
      T* found = engine::Engine::Instance().FindObjectOfType<T>();
      if (!found) {
        auto* go = engine::GameObject::Create(ShortName());
        found = go->AddComponent<T>();
      }
      instance = found;
    }
    return instance.get();
  }
  static bool Exists() { return static_cast<bool>(instance); }
  static void Reset() { instance.reset(); }
  static void SetTypeName(std::string n) { typeName_ = std::move(n); }

 private:
  // The type's name without its namespaces ("GameData").
  static std::string ShortName() {
    if (!typeName_.empty()) return typeName_;
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string n = (status == 0 && d) ? d : typeid(T).name();
    std::free(d);
    auto pos = n.rfind("::");
    return pos == std::string::npos ? n : n.substr(pos + 2);
  }
  static inline engine::Ref<T> instance;
  static inline std::string typeName_;
};

#pragma once
// Base of everything that lives in a scene, and the handle that reads as empty once its
// target is destroyed ("if destroyed" tests are one comparison, never a freed pointer).
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

struct Lifetime {
  bool alive = true;
};

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<Lifetime>& lifetime() const { return life_; }
  bool IsAlive() const { return life_->alive; }
  // Name used in logs; a component answers with its object's name.
  virtual const std::string& name() const = 0;

 protected:
  std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->lifetime() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) throw std::runtime_error("use of a destroyed or unset object reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Lifetime> life_;
};

}  // namespace engine

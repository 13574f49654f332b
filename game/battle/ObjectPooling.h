#pragma once
// A last-in-first-out stack of reusable objects.
#include <algorithm>
#include <optional>
#include <vector>

template <class T>
class ObjectPooling {
 public:
  explicit ObjectPooling(int initialBufferSize = 8) { m_objectStack.reserve(std::max(0, initialBufferSize)); }

  int Count() const { return static_cast<int>(m_objectStack.size()); }

  // The most recently stored object, or none when the pool is empty.
  std::optional<T> New() {
    if (m_objectStack.empty()) return std::nullopt;
    T obj = std::move(m_objectStack.back());
    m_objectStack.pop_back();
    return obj;
  }

  void Store(T obj) { m_objectStack.push_back(std::move(obj)); }

  bool Contains(const T& obj) const {
    return std::find(m_objectStack.begin(), m_objectStack.end(), obj) != m_objectStack.end();
  }

  // Drops the most recent objects until at most 8 remain, then gives back spare capacity.
  void Clear() {
    while (m_objectStack.size() > 8) m_objectStack.pop_back();
    m_objectStack.shrink_to_fit();
  }

 private:
  std::vector<T> m_objectStack;
};

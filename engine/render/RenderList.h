#pragma once
// Live render components of each kind, kept by the components themselves (registered at
// construction, removed at destruction), so the renderer walks them without searching the
// world or allocating.
#include <cstddef>
#include <vector>

namespace engine::render {

template <class T>
class RenderList {
 public:
  static std::vector<T*>& All() {
    static std::vector<T*> items;
    return items;
  }
  static void Add(T* t) { All().push_back(t); }
  static void Remove(T* t) {
    auto& v = All();
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == t) {
        v[i] = v.back();
        v.pop_back();
        return;
      }
  }
};

}  // namespace engine::render

#pragma once
// One reusable wait object per delay value, so frequent delays allocate nothing new.
#include <map>
#include <memory>

#include "engine/scene/Routine.h"

class Yielder {
 public:
  static const engine::WaitForSeconds& Get(float delay) {
    auto it = yields.find(delay);
    if (it == yields.end()) it = yields.emplace(delay, std::make_unique<engine::WaitForSeconds>(delay)).first;
    return *it->second;
  }
  static inline std::map<float, std::unique_ptr<engine::WaitForSeconds>> yields;
};

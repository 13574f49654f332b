#pragma once
#include <cstdint>

// One step of the hero, relative to its target.
enum class PlayerDirection : int32_t {
  LEFT = 0,   // roll around the target, angle decreasing
  RIGHT = 1,  // roll around the target, angle increasing
  UP = 2,     // step toward the target
  DOWN = 3,   // step away from the target
  DASH = 4,   // dash toward the target, ending within reach
  NONE = 5,
};

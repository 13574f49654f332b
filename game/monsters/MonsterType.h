#pragma once
#include <cstdint>

// Authored per monster. Only Boss changes behaviour: a boss is never knocked away on death.
enum class MonsterType : int32_t {
  Meelee = 1,
  Range = 2,
  Boss = 3,
};

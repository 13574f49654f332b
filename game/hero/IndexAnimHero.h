#pragma once
#include <cstdint>

// Index of each hero animation in the trigger-name and clip-duration lists.
enum class IndexAnimHero : int32_t {
  MOVE_UP = 0,
  MOVE_DOWN = 1,
  MOVE_LEFT = 2,
  MOVE_RIGHT = 3,
  DASH = 4,
  ATTACK1 = 5,
  ATTACK2 = 6,
  ATTACK3 = 7,
  ATTACK4 = 8,
  IDLE = 9,
  DIE = 10,
};
inline constexpr int kIndexAnimHeroCount = 11;

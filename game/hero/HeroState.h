#pragma once
#include <cstdint>

// Names of the hero's states; the machine works with state objects and keeps no such value.
enum class HeroState : int32_t { MOVE = 0, IDLE = 1, ATTACK = 2, SKILL = 3, INTRO = 4, ENDGAME = 5 };

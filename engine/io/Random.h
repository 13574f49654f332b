#pragma once
// The game's seedable random generator (xorshift128). One global stream, as the game code
// expects; seeding it makes a headless run repeatable.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
 public:
  static void InitState(int32_t seed);
  // Integer in [minInclusive, maxExclusive); returns min when max <= min.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max] (both ends inclusive).
  static float Range(float min, float max);
  static float value();  // [0, 1]
  static glm::vec3 insideUnitSphere();
  static glm::vec2 insideUnitCircle();

  struct State {
    uint32_t x, y, z, w;
  };
  static State state();
  static void setState(State s);

 private:
  static uint32_t Next();
};

}  // namespace engine

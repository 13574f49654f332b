#include "engine/io/Random.h"

#include <cmath>

namespace engine {
namespace {
Random::State g_state{123456789u, 362436069u, 521288629u, 88675123u};
}

void Random::InitState(int32_t seed) {
  // Spread the seed over the four words (a Mersenne-style initialiser) so nearby seeds differ.
  uint32_t s = static_cast<uint32_t>(seed);
  g_state.x = s;
  g_state.y = g_state.x * 1812433253u + 1u;
  g_state.z = g_state.y * 1812433253u + 1u;
  g_state.w = g_state.z * 1812433253u + 1u;
  if ((g_state.x | g_state.y | g_state.z | g_state.w) == 0) g_state.w = 1;
}

uint32_t Random::Next() {
  uint32_t t = g_state.x ^ (g_state.x << 11);
  g_state.x = g_state.y;
  g_state.y = g_state.z;
  g_state.z = g_state.w;
  g_state.w = g_state.w ^ (g_state.w >> 19) ^ (t ^ (t >> 8));
  return g_state.w;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::value() { return static_cast<float>(Next() & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

// One draw per statement: the order in which a call's arguments are evaluated is the
// compiler's choice (x86-64 g++ happens to go last to first, arm64 g++ first to last), and
// vec3(Range(), Range(), Range()) gave the two CPUs mirrored points. Last component first, as
// the x86-64 builds have always drawn them, so their recorded runs stay valid.
glm::vec3 Random::insideUnitSphere() {
  for (;;) {
    glm::vec3 p;
    p.z = Range(-1.f, 1.f);
    p.y = Range(-1.f, 1.f);
    p.x = Range(-1.f, 1.f);
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
  }
}

glm::vec2 Random::insideUnitCircle() {
  for (;;) {
    glm::vec2 p;
    p.y = Range(-1.f, 1.f);
    p.x = Range(-1.f, 1.f);
    if (p.x * p.x + p.y * p.y <= 1.f) return p;
  }
}

Random::State Random::state() { return g_state; }
void Random::setState(State s) { g_state = s; }

}  // namespace engine

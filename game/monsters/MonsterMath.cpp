/*
 * Builds, limits and reads rotations for units on the ground plane, taking angles and
 * interpolation from engine::detmath.
 */
#include "game/monsters/MonsterMath.h"

#include "engine/math/DetMath.h"
#include "engine/math/DetRotation.h"

#include <algorithm>
#include <cmath>

namespace monster_math {

glm::quat LookRotation(const glm::vec3& dir) {
  const float len = glm::length(dir);
  if (len < 1e-6f) return glm::quat(1.f, 0.f, 0.f, 0.f);
  const glm::vec3 f = dir / len;
  glm::vec3 up(0.f, 1.f, 0.f);
  // Looking straight up or down would make the cross product vanish, so Z replaces Y as the helper
  // axis.
  if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0.f, 0.f, 1.f);
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  float d = glm::dot(from, to);
  glm::quat target = to;
  if (d < 0.f) {  // same rotation, shorter way round
    target = -to;
    d = -d;
  }
  // The dot product is the cosine of half the angle: 0.7071 means 90 degrees, so a limit of 30
  // slerps one third of the way. The min keeps rounding above 1 out of Acos.
  const float angle = glm::degrees(2.f * engine::detmath::Acos(std::min(1.f, d)));
  if (angle <= maxDegrees || angle < 1e-4f) return to;
  return glm::normalize(engine::detmath::Slerp(from, target, maxDegrees / angle));
}

glm::vec3 TurnAboutUp(const glm::vec3& dir, float degrees) {
  return engine::detmath::AngleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)) * dir;
}

float Yaw(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0.f, 0.f, 1.f);
  float y = glm::degrees(engine::detmath::Atan2(f.x, f.z));
  // Atan2 answers in -180 to 180, so -90 becomes 270.
  if (y < 0.f) y += 360.f;
  return y;
}

glm::quat FromYaw(float degrees) { return engine::detmath::AngleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)); }

}  // namespace monster_math

/*
 * Builds quaternions from an axis or from Euler angles, reads the angles back and blends two
 * rotations, with all trigonometry taken from detmath. Nothing is normalised here: the formulas
 * expect unit quaternions and a unit axis.
 */
#include "engine/math/DetRotation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/DetMath.h"

namespace engine::detmath {

glm::quat AngleAxis(float radians, const glm::vec3& unitAxis) {
  const float h = radians * 0.5f;
  return glm::quat(Cos(h), unitAxis * Sin(h));
}

glm::quat FromEuler(const glm::vec3& radians) {
  const glm::vec3 h = radians * 0.5f;
  const glm::vec3 c(Cos(h.x), Cos(h.y), Cos(h.z)), s(Sin(h.x), Sin(h.y), Sin(h.z));
  return glm::quat(c.x * c.y * c.z + s.x * s.y * s.z, s.x * c.y * c.z - c.x * s.y * s.z,
                   c.x * s.y * c.z + s.x * c.y * s.z, c.x * c.y * s.z - s.x * s.y * c.z);
}

glm::vec3 EulerAngles(const glm::quat& q) {
  constexpr float eps = std::numeric_limits<float>::epsilon();
  const float py = 2.f * (q.y * q.z + q.w * q.x);
  const float px = q.w * q.w - q.x * q.x - q.y * q.y + q.z * q.z;
  // Straight up or down the pitch is undefined; GLM then takes it from x and w alone.
  const float pitch = std::fabs(px) <= eps && std::fabs(py) <= eps ? 2.f * Atan2(q.x, q.w) : Atan2(py, px);
  // Rounding can push the product just past 1, where Asin would give NaN.
  const float yaw = Asin(std::clamp(-2.f * (q.x * q.z - q.w * q.y), -1.f, 1.f));
  const float roll = Atan2(2.f * (q.x * q.y + q.w * q.z), q.w * q.w + q.x * q.x - q.y * q.y - q.z * q.z);
  return {pitch, yaw, roll};
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  glm::quat z = b;
  float cosTheta = glm::dot(a, b);
  // q and -q are the same rotation, so a dot of -0.9 becomes 0.9 and the blend takes the shorter
  // arc.
  if (cosTheta < 0.f) {
    z = -b;
    cosTheta = -cosTheta;
  }
  // Blending linearly here avoids dividing by a zero sine and keeps a dot that rounding pushed
  // above 1 away from Acos.
  if (cosTheta > 1.f - std::numeric_limits<float>::epsilon()) {  // nearly equal: sin(angle) ~ 0
    const float u = 1.f - t;
    return glm::quat(a.w * u + z.w * t, a.x * u + z.x * t, a.y * u + z.y * t, a.z * u + z.z * t);
  }
  const float angle = Acos(cosTheta);
  return (Sin((1.f - t) * angle) * a + Sin(t * angle) * z) / Sin(angle);
}

}  // namespace engine::detmath

// The rotation helpers keep GLM's conventions (axis order, signs, the short way round), so the
// game turns the way it did with GLM's own functions, within float rounding.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/DetRotation.h"

namespace dm = engine::detmath;

namespace {
::testing::AssertionResult Near(const glm::quat& a, const glm::quat& b, float tol = 2e-6f) {
  for (int i = 0; i < 4; ++i)
    if (std::fabs(a[i] - b[i]) > tol)
      return ::testing::AssertionFailure() << "(" << a.w << " " << a.x << " " << a.y << " " << a.z << ") vs ("
                                           << b.w << " " << b.x << " " << b.y << " " << b.z << ")";
  return ::testing::AssertionSuccess();
}
}  // namespace

TEST(DetRotation, MatchesGlmOnATableOfTurns) {
  const glm::vec3 eulers[] = {{0, 0, 0},      {0.3f, -1.2f, 2.9f}, {-3.1f, 0.01f, 0.7f},
                              {1.5707964f, 0.4f, 0}, {0, 3.14159f, 0}, {-0.8f, -2.2f, -1.4f}};
  for (const glm::vec3& e : eulers) {
    EXPECT_TRUE(Near(dm::FromEuler(e), glm::quat(e))) << e.x << " " << e.y << " " << e.z;
    const glm::vec3 axis = glm::normalize(glm::vec3(e.x + 0.1f, 1.f, e.z));
    EXPECT_TRUE(Near(dm::AngleAxis(e.y * 2.f, axis), glm::angleAxis(e.y * 2.f, axis)));
    const glm::quat q = glm::normalize(glm::quat(e));
    const glm::vec3 ours = dm::EulerAngles(q), theirs = glm::eulerAngles(q);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ours[i], theirs[i], 2e-5f) << "euler " << i << " of " << e.y;
  }
  // Looking straight up: GLM's special case for the pitch.
  const glm::quat up = glm::angleAxis(1.5707964f, glm::vec3(0, 1, 0)) * glm::angleAxis(1.5707964f, glm::vec3(1, 0, 0));
  EXPECT_NEAR(dm::EulerAngles(up).x, glm::eulerAngles(up).x, 2e-5f);

  const glm::quat a = glm::angleAxis(0.4f, glm::vec3(0, 1, 0));
  const glm::quat targets[] = {glm::angleAxis(2.5f, glm::vec3(0, 1, 0)),
                               -glm::angleAxis(1.1f, glm::normalize(glm::vec3(1, 1, 0))),  // the long way: negated
                               glm::angleAxis(0.4000001f, glm::vec3(0, 1, 0)),             // nearly the same
                               a};
  for (const glm::quat& b : targets)
    for (float t : {0.f, 0.25f, 0.5f, 0.9f, 1.f}) EXPECT_TRUE(Near(dm::Slerp(a, b, t), glm::slerp(a, b, t))) << t;
}

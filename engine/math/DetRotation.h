#pragma once
// GLM's rotation helpers that need sines and arc cosines, on detmath instead of <cmath> so a
// turn comes out the same on every CPU. Same conventions as the GLM function named beside each.
#include <glm/gtc/quaternion.hpp>

namespace engine::detmath {

glm::quat AngleAxis(float radians, const glm::vec3& unitAxis);  // glm::angleAxis
glm::quat FromEuler(const glm::vec3& radians);                   // glm::quat(vec3)
glm::vec3 EulerAngles(const glm::quat& q);                       // glm::eulerAngles (radians)
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);  // glm::slerp: the short way round

}  // namespace engine::detmath

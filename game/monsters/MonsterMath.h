#pragma once
// Rotation helpers for units that live on the ground plane (+Z is forward).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace monster_math {

// Rotation whose forward (+Z) looks along dir; identity for a zero vector.
glm::quat LookRotation(const glm::vec3& dir);
// From `from` towards `to` by at most maxDegrees.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// dir turned by `degrees` about the world up axis (positive turns +Z towards +X).
glm::vec3 TurnAboutUp(const glm::vec3& dir, float degrees);
// Yaw in degrees in [0, 360).
float Yaw(const glm::quat& q);
glm::quat FromYaw(float degrees);

}  // namespace monster_math

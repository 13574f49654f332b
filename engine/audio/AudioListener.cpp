#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
ListenerPose g_pose;
}

void AudioListener::Set(const glm::vec3& position, const glm::quat& rotation) {
  g_pose.position = position;
  g_pose.rotation = rotation;
}

const ListenerPose& AudioListener::Pose() { return g_pose; }

StereoGain ComputeSpatialGain(const ListenerPose& listener, const glm::vec3& source, float blend,
                              float minDistance, float maxDistance) {
  blend = std::clamp(blend, 0.0f, 1.0f);
  if (blend == 0.0f) return {1.0f, 1.0f};
  minDistance = std::max(minDistance, 0.001f);
  maxDistance = std::max(maxDistance, minDistance);

  glm::vec3 offset = source - listener.position;
  float d = glm::length(offset);
  float level = 1.0f;
  if (d >= maxDistance) {
    level = 0.0f;
  } else if (d > minDistance) {
    // Inverse distance, tapered to silence over the last tenth of the range so a source
    // crossing maxDistance fades instead of cutting out.
    float taperStart = maxDistance - 0.1f * (maxDistance - minDistance);
    float taper = d > taperStart ? (maxDistance - d) / (maxDistance - taperStart) : 1.0f;
    level = minDistance / d * taper;
  }

  float left = 1.0f, right = 1.0f;
  if (d > 1e-4f) {
    glm::vec3 local = glm::inverse(listener.rotation) * offset;
    float pan = std::clamp(local.x / d, -1.0f, 1.0f);  // -1 hard left, +1 hard right
    // Equal-power pan, scaled so a source straight ahead keeps both sides at full level.
    float theta = (pan + 1.0f) * 0.25f * 3.14159265f;
    left = std::min(1.0f, std::cos(theta) * 1.41421356f);
    right = std::min(1.0f, std::sin(theta) * 1.41421356f);
    float behind = std::max(0.0f, -local.z / d);
    float rear = 1.0f - 0.2f * behind;
    left *= rear;
    right *= rear;
  }
  return {1.0f + blend * (left * level - 1.0f), 1.0f + blend * (right * level - 1.0f)};
}

}  // namespace engine

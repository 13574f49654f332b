#pragma once
// Where the ears are: positional players pan and attenuate relative to this pose
// (+Z forward, +X right, as the transforms use). Usually follows the camera.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct ListenerPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class AudioListener {
 public:
  static void Set(const glm::vec3& position, const glm::quat& rotation);
  static const ListenerPose& Pose();
};

// Per-side gains (0..1) of a source, before the player's own volume.
struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

// blend 0: plain stereo, full level. blend 1: level falls off with distance (full up to
// minDistance, inverse distance after, silent at maxDistance) and the sound pans by its angle
// around the listener, a little quieter from behind. In between, a linear mix of the two.
StereoGain ComputeSpatialGain(const ListenerPose& listener, const glm::vec3& source, float blend,
                              float minDistance, float maxDistance);

}  // namespace engine

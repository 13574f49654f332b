// The positional blend: level by distance, pan by angle, mixed with flat stereo by blend.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioListener.h"

using namespace engine;

namespace {

struct Case {
  const char* what;
  glm::vec3 source;
  float blend;
  float left, right;
};

}  // namespace

TEST(SpatialGain, ByDistanceAngleAndBlend) {
  ListenerPose ears;  // at the origin, facing +Z, +X on the right
  const float rear = 0.8f;
  const Case cases[] = {
      {"flat ignores position", {50, 0, -3}, 0.0f, 1, 1},
      {"ahead within min distance", {0, 0, 1}, 1.0f, 1, 1},
      {"ahead at twice min distance", {0, 0, 2}, 1.0f, 0.5f, 0.5f},
      {"hard right", {1, 0, 0}, 1.0f, 0, 1},
      {"hard left", {-1, 0, 0}, 1.0f, 1, 0},
      {"straight behind", {0, 0, -1}, 1.0f, rear, rear},
      {"beyond max distance", {0, 0, 20}, 1.0f, 0, 0},
      {"half blended, far away", {0, 0, 20}, 0.5f, 0.5f, 0.5f},
      {"half blended, hard right", {1, 0, 0}, 0.5f, 0.5f, 1},
  };
  for (const Case& c : cases) {
    StereoGain g = ComputeSpatialGain(ears, c.source, c.blend, 1.0f, 10.0f);
    EXPECT_NEAR(g.left, c.left, 1e-4) << c.what;
    EXPECT_NEAR(g.right, c.right, 1e-4) << c.what;
  }
}

TEST(SpatialGain, FollowsTheListenerTurning) {
  // Turned 90 degrees to the right (yaw), the ears now face +X: a source there is ahead,
  // one at +Z is on the left.
  ListenerPose ears{{0, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))};
  StereoGain ahead = ComputeSpatialGain(ears, {1, 0, 0}, 1.0f, 1.0f, 10.0f);
  EXPECT_NEAR(ahead.left, ahead.right, 1e-4);
  StereoGain side = ComputeSpatialGain(ears, {0, 0, 1}, 1.0f, 1.0f, 10.0f);
  EXPECT_GT(side.left, 0.99f);
  EXPECT_LT(side.right, 0.01f);
}

TEST(SpatialGain, FadesOutContinuouslyTowardsMaxDistance) {
  ListenerPose ears;
  float last = 1.0f;  // full level inside min distance
  for (float d = 0.5f; d <= 10.5f; d += 0.05f) {
    float g = ComputeSpatialGain(ears, {0, 0, d}, 1.0f, 1.0f, 10.0f).left;
    EXPECT_LE(g, last + 1e-6f) << "rises at " << d;
    EXPECT_LT(last - g, 0.06f) << "jumps at " << d;
    last = g;
  }
  EXPECT_EQ(last, 0.0f);
}

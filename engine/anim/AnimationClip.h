#pragma once
// A clip moves the parts of a model built from primitives: keyframed local position,
// rotation (Euler degrees) and scale of named children, plus timed events. Asset form
// (data/<path>.json):
//   { "name": "Attack1", "length": 0.6, "loop": false,
//     "tracks": [ { "path": "ArmR", "rotation": [[0, [0,0,0]], [0.3, [-100,0,0]], [0.6, [0,0,0]]] },
//                 { "path": "Body", "position": [[0, [0,0.9,0]], [0.6, [0,1,0]]] } ],
//     "events": [ { "time": 0.3, "function": "OnAttack" },
//                 { "time": 0.3, "function": "OnShake", "int": 3 },
//                 { "time": 0.6, "function": "OnAnimDone" } ] }
// Paths are relative to the animator's object ("" is the object itself, "Arm/Hand" nests).
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/io/Json.h"
#include "engine/scene/Component.h"

namespace engine {

struct VectorKey {
  float time;
  glm::vec3 value;
};
struct RotationKey {
  float time;
  glm::quat value;
};

struct ClipTrack {
  std::string path;
  std::vector<VectorKey> position, scale;
  std::vector<RotationKey> rotation;
};

struct AnimationEvent {
  float time = 0.f;
  std::string function;  // message sent to the animator's object (GameObject::SendMessage)
  MessageArg arg;        // "float", "int", "string" of the event
};

class AnimationClip {
 public:
  std::string name;
  float length = 1.f;  // seconds at speed 1
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time

  // Throws std::runtime_error with the reason on malformed data.
  static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& where = "");
  // Cached by resource path; throws ResourceError / runtime_error when missing or malformed.
  static std::shared_ptr<const AnimationClip> Load(const std::string& path);
  static void ClearCache();

  static glm::vec3 Sample(const std::vector<VectorKey>& keys, float t);
  static glm::quat Sample(const std::vector<RotationKey>& keys, float t);
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine

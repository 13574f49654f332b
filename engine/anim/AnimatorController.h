#pragma once
// States of an animator and the triggers that start them. Asset form:
//   { "name": "Hero", "default": "Idle",
//     "states": [ { "name": "Idle", "clip": "Heroes/Anim/Gloves/Idle" },
//                 { "name": "Attack1", "clip": "Heroes/Anim/Gloves/Attack1", "next": "Idle" } ],
//     "triggers": { "idle": "Idle", "attack1": "Attack1" } }
// A trigger starts its state at once from any state (restarting it if it is current). A
// state with "next" goes there when its clip ends; otherwise a non-looping clip holds its last
// pose. An override set replaces clips by state name, keeping states, triggers and events:
//   { "controller": "Heroes/Anim/HeroController", "clips": { "Attack1": "Heroes/Anim/Katana/Attack1" } }
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct AnimatorState {
  std::string name;
  ClipPtr clip;
  std::string next;
  float speed = 1.f;  // multiplies the animator's speed
};

class AnimatorController {
 public:
  std::string name;
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::map<std::string, std::string> triggers;  // trigger -> state

  const AnimatorState* FindState(const std::string& name) const;
  // State started by a trigger, or null.
  const AnimatorState* StateForTrigger(const std::string& trigger) const;

  static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& where = "");
  static std::shared_ptr<const AnimatorController> Load(const std::string& path);
  static void ClearCache();
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

// A per-weapon (per-variant) clip set over a base controller.
class AnimatorOverrideController {
 public:
  ControllerPtr baseController;
  std::map<std::string, ClipPtr> clips;  // state name -> replacement clip

  // The base controller with the replacements applied.
  ControllerPtr Resolve() const;

  static std::shared_ptr<AnimatorOverrideController> FromJson(const Json& j, const std::string& where = "");
  static std::shared_ptr<const AnimatorOverrideController> Load(const std::string& path);
};

using OverridePtr = std::shared_ptr<const AnimatorOverrideController>;

}  // namespace engine

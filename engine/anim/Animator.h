#pragma once
// Plays a controller's states on the object's model. Advanced by the animation system after
// the frame's tweens, on scaled time times `speed`. Events of the playing clip are sent with
// GameObject::SendMessage(function, arg) to the animator's own object, in time order, as
// playback passes them (events at the very end of a clip are sent when it ends); components
// receive them by BindMessage. An event whose handler changes the state ends that clip's
// remaining events for the frame.
#include <memory>
#include <string>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

class Animator : public Component {
 public:
  float speed = 1.f;

  void SetController(ControllerPtr controller);
  // Swaps the clips for a variant; playback restarts in the default state.
  void SetOverrideController(const AnimatorOverrideController& overrides);
  ControllerPtr controller() const { return controller_; }

  // Starts the trigger's state from the beginning; unknown triggers are logged and ignored.
  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string&) {}
  // Starts a state by name at a normalised time.
  void Play(const std::string& state, float normalizedTime = 0.f);

  const std::string& currentStateName() const;
  float normalizedTime() const;  // 0..1 over the current clip (wraps for loops)
  float stateTime() const { return time_; }
  bool IsInState(const std::string& state) const { return currentStateName() == state; }
  // Length in seconds at speed 1 of the clip of a state (0 when it has none).
  float GetClipLength(const std::string& state) const;
  ClipPtr currentClip() const;

  // Advances playback by dt of scaled time (the animation system calls it).
  void Advance(float dt);

  // Prefab fields: "controller" (resource path), "override" (resource path), "speed".
  void ReadFields(const Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Enter(const AnimatorState* s, float time);
  void Sample();
  bool FireEvents(float upTo);
  Transform* Bind(const std::string& path);
  struct Bound {
    Transform* t;
    std::shared_ptr<Lifetime> life;
    glm::vec3 pos, scale;
    glm::quat rot;
  };

  ControllerPtr controller_;
  const AnimatorState* state_ = nullptr;
  float time_ = 0.f;
  size_t nextEvent_ = 0;  // first event of the current clip not sent yet
  int generation_ = 0;  // bumped on every state entry, so events know the state changed
  std::unordered_map<std::string, Bound> bound_;  // path -> part and its rest pose
  // The clip last sampled and the part of each of its tracks, with the part's lifetime
  // (kept alive by its entry in bound_).
  struct TrackPart {
    Transform* t;
    const Lifetime* life;
  };
  ClipPtr sampledClip_;
  std::vector<TrackPart> trackParts_;  // t is null once the part is gone
  uint64_t partsCheckedAt_ = 0;        // Engine::objectsDestroyed() when the parts were last checked
  std::set<std::string> warned_;  // event functions without a receiver, warned once
};

}  // namespace engine

#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/AnimationSystem.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace engine {

namespace {
const std::string kNoState;
}

void Animator::SetController(ControllerPtr controller) {
  controller_ = std::move(controller);
  state_ = nullptr;
  ++generation_;  // a new controller, even none, ends the old state's events
  if (controller_) Enter(controller_->FindState(controller_->defaultState), 0.f);
}

void Animator::SetOverrideController(const AnimatorOverrideController& overrides) {
  SetController(overrides.Resolve());
}

void Animator::SetTrigger(const std::string& trigger) {
  const AnimatorState* s = controller_ ? controller_->StateForTrigger(trigger) : nullptr;
  if (!s) {
    log::Warnf("{}: animator has no trigger '{}'", name(), trigger);
    return;
  }
  Enter(s, 0.f);
}

void Animator::Play(const std::string& state, float normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
  if (!s) {
    log::Warnf("{}: animator has no state '{}'", name(), state);
    return;
  }
  Enter(s, s->clip ? std::clamp(normalizedTime, 0.f, 1.f) * s->clip->length : 0.f);
}

const std::string& Animator::currentStateName() const { return state_ ? state_->name : kNoState; }

float Animator::normalizedTime() const {
  if (!state_ || !state_->clip) return 0.f;
  return std::min(1.f, time_ / state_->clip->length);
}

float Animator::GetClipLength(const std::string& state) const {
  const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
  return s && s->clip ? s->clip->length : 0.f;
}

ClipPtr Animator::currentClip() const { return state_ ? state_->clip : nullptr; }

void Animator::Enter(const AnimatorState* s, float time) {
  // What the new clip does not animate goes back to its rest pose, channel by channel: a
  // clip that only bobs the body must not keep the tilt the death clip left on it.
  for (auto& [path, b] : bound_) {
    if (!b.t || !b.life->alive) continue;
    bool pos = false, rot = false, scale = false;
    if (s && s->clip)
      for (auto& tr : s->clip->tracks)
        if (tr.path == path) {
          pos |= !tr.position.empty();
          rot |= !tr.rotation.empty();
          scale |= !tr.scale.empty();
        }
    if (!pos) b.t->localPosition = b.pos;
    if (!rot) b.t->localRotation = b.rot;
    if (!scale) b.t->localScale = b.scale;
  }
  state_ = s;
  time_ = time;
  nextEvent_ = 0;
  if (s && s->clip && time > 0.f)  // started part-way: events before that point are skipped
    while (nextEvent_ < s->clip->events.size() && s->clip->events[nextEvent_].time < time) ++nextEvent_;
  ++generation_;
  Sample();
}

Transform* Animator::Bind(const std::string& path) {
  auto it = bound_.find(path);
  if (it != bound_.end()) return it->second.life->alive ? it->second.t : nullptr;
  Transform* t = path.empty() ? transform() : transform()->Find(path);
  if (!t) {
    log::Warnf("{}: animated part '{}' not found", name(), path);
    // Remembered as missing so the warning is given once.
    bound_.emplace(path, Bound{nullptr, std::make_shared<Lifetime>(Lifetime{false}), {}, {}, {}});
    return nullptr;
  }
  bound_.emplace(path, Bound{t, t->gameObject()->lifetime(), t->localPosition, t->localScale, t->localRotation});
  return t;
}

void Animator::Sample() {
  if (!state_ || !state_->clip) return;
  const auto& tracks = state_->clip->tracks;
  if (sampledClip_ != state_->clip) {
    // Parts are found by path once per clip played, not at every sample.
    sampledClip_ = state_->clip;
    trackParts_.clear();
    for (auto& tr : tracks) {
      Bind(tr.path);
      const Bound& b = bound_.find(tr.path)->second;
      trackParts_.push_back({b.t, b.life.get()});
    }
    partsCheckedAt_ = ~uint64_t{0};
  }
  // A part's lifetime is read only after some object went down since the last look: most
  // frames nothing did, and a crowd's parts' lifetimes are lines of memory apart.
  const uint64_t destroyed = Engine::Instance().objectsDestroyed();
  if (partsCheckedAt_ != destroyed) {
    partsCheckedAt_ = destroyed;
    for (TrackPart& part : trackParts_)
      if (part.t && !part.life->alive) part.t = nullptr;
  }
  // The parts lie apart in memory: ask for all of them before writing the first.
  for (const TrackPart& part : trackParts_) __builtin_prefetch(part.t, 1);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const ClipTrack& tr = tracks[i];
    Transform* t = trackParts_[i].t;
    if (!t) continue;
    if (!tr.position.empty()) t->localPosition = AnimationClip::Sample(tr.position, time_);
    if (!tr.rotation.empty()) t->localRotation = AnimationClip::Sample(tr.rotation, time_);
    if (!tr.scale.empty()) t->localScale = AnimationClip::Sample(tr.scale, time_);
  }
}

bool Animator::FireEvents(float upTo) {
  // Unsent events up to `upTo`; false when a handler moved the animator to another state.
  // Most frames send none: nothing is held or copied for them.
  const auto& events = state_->clip->events;
  if (nextEvent_ >= events.size() || events[nextEvent_].time > upTo) return true;
  const int gen = generation_;
  ClipPtr clip = state_->clip;  // kept alive even if a handler swaps the controller
  Ref<Animator> self(this);
  while (nextEvent_ < clip->events.size() && clip->events[nextEvent_].time <= upTo) {
    const AnimationEvent& ev = clip->events[nextEvent_++];
    if (!gameObject()->SendMessage(ev.function, ev.arg) && warned_.insert(ev.function).second)
      log::Warnf("{}: animation event '{}' has no receiver", name(), ev.function);
    if (!self || generation_ != gen) return false;
  }
  return true;
}

void Animator::Advance(float dt) {
  if (!state_ || !state_->clip) return;
  float step = dt * speed * state_->speed;
  if (!(step > 0.f)) {
    FireEvents(time_);  // a clip entered at speed 0 still sends its time-0 events
    return;
  }
  // While FireEvents answers true the state, and so its clip, is the one entered.
  const AnimationClip* clip = state_->clip.get();
  float t = time_ + step;
  // A long frame may pass the end several times (looping clips): wrap at most a few times
  // so a tiny clip at a huge speed cannot stall the frame.
  for (int laps = 0; t >= clip->length && laps < 4; ++laps) {
    if (!FireEvents(clip->length)) return;
    if (clip->loop) {
      t -= clip->length;
      nextEvent_ = 0;
      continue;
    }
    if (!state_->next.empty()) {
      const AnimatorState* n = controller_->FindState(state_->next);
      Enter(n, 0.f);
      return;
    }
    time_ = clip->length;  // hold the last pose
    Sample();
    return;
  }
  if (clip->loop && t >= clip->length) t = std::fmod(t, clip->length);
  time_ = t;
  if (!FireEvents(time_)) return;
  Sample();
}

void Animator::ReadFields(const Fields& f) {
  speed = f.Float("speed", speed);
  if (f.Has("override")) {
    SetOverrideController(*AnimatorOverrideController::Load(f.String("override")));
  } else if (f.Has("controller")) {
    SetController(AnimatorController::Load(f.String("controller")));
  }
}

void Animator::OnEnable() { AnimationSystem::Instance().Add(this); }
void Animator::OnDisable() { AnimationSystem::Instance().Remove(this); }

}  // namespace engine

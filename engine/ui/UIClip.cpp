/*
 * Plays keyframed clips on an object. Play resets the time and applies the first pose, Update
 * feeds scaled frame time to Advance, and Advance sends the events it passes before Apply writes
 * the sampled values. Apply sets values from the clip time alone, so frame rate does not change
 * the pose at a given time. It relies on the key order that ReadFields sets up.
 */
#include "engine/ui/UIClip.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/DetRotation.h"
#include "engine/render/WorldUI.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// Holds the first value before the first key and the last value after the last. With keys (0, 0)
// and (0.2, 1), time 0.1 gives 0.5; a track without keys gives 0.
float UIClipData::Sample(const Track& t, float time) const {
  if (t.keys.empty()) return 0.f;
  if (time <= t.keys.front().x) return t.keys.front().y;
  for (size_t i = 1; i < t.keys.size(); ++i) {
    if (time <= t.keys[i].x) {
      const glm::vec2 a = t.keys[i - 1], b = t.keys[i];
      float span = b.x - a.x;
      float k = span > 0.f ? (time - a.x) / span : 1.f;
      return a.y + (b.y - a.y) * k;
    }
  }
  return t.keys.back().y;
}

void UIClip::ReadFields(const Fields& f) {
  playOnEnable = f.String("playOnEnable", playOnEnable);
  unscaled = f.Bool("unscaled", unscaled);
  speed = f.Float("speed", speed);
  std::map<std::string, UIClipData> read;
  if (!f.Read("clips", read)) return;
  for (auto& [name, d] : read) {
    for (auto& tr : d.tracks) {
      // Keep this list in step with the branches in Apply, which skips a name it does not know
      // without a message.
      if (tr.prop != "alpha" && tr.prop != "scale" && tr.prop != "x" && tr.prop != "y" && tr.prop != "rotation")
        f.Fail("clips", "clip '" + name + "' animates unknown property '" + tr.prop + "'");
      std::sort(tr.keys.begin(), tr.keys.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
    }
    // Pairs sort by time, then by name, so events at the same time run in alphabetical order.
    std::sort(d.events.begin(), d.events.end());
    clips[name] = std::move(d);
  }
}

void UIClip::OnEnable() {
  if (!playOnEnable.empty()) Play(playOnEnable);
}

void UIClip::Play(const std::string& name) {
  // An unknown name leaves the clip that is playing untouched.
  if (!clips.count(name)) return;
  // Offsets are from the rest position the object had before its first clip, so replays
  // never drift.
  if (!hasBase_) {
    basePos_ = transform()->localPosition;
    hasBase_ = true;
  }
  current_ = name;
  time_ = 0.f;
  playing_ = true;
  // Shows the pose at time 0 at once instead of leaving the old one up until the next Update.
  Apply();
}

// Leaves the object in the pose last applied.
void UIClip::Stop() { playing_ = false; }

void UIClip::Update() { Advance((unscaled ? Time::unscaledDeltaTime : Time::deltaTime) * speed); }

void UIClip::Advance(float dt) {
  if (!playing_ || dt <= 0.f) return;
  const UIClipData& d = clips.at(current_);
  std::string clip = current_;
  float from = time_;
  float to = time_ + dt;
  // Events crossed in (from, to], over loop wraps too; an event may stop or restart us.
  for (;;) {
    float end = d.loop ? std::min(to, d.length) : to;
    for (auto& [t, name] : d.events) {
      if (t > from && t <= end) {
        // The handler may destroy this component, stop it or start another clip. The Ref reveals
        // the first, and returning at once keeps the code below from overwriting the new state.
        Ref<Component> self(this);
        gameObject()->SendMessage(name);
        if (!self || !playing_ || current_ != clip || time_ != from) return;
      }
    }
    if (d.loop && to >= d.length && d.length > 0.f) {
      // Keeps the overshoot: with length 1, time 0.9 and dt 0.3, 1.2 becomes 0.2.
      to -= d.length;
      from = 0.f;
      // An event at time 0 fires on each wrap.
      for (auto& [t, name] : d.events)
        if (t == 0.f) gameObject()->SendMessage(name);
      continue;
    }
    break;
  }
  time_ = d.loop ? to : std::min(to, d.length);
  Apply();
  // Cleared after Apply, so a clip that does not loop still shows its last values.
  if (!d.loop && time_ >= d.length) playing_ = false;
}

void UIClip::Apply() {
  const UIClipData& d = clips.at(current_);
  for (const auto& tr : d.tracks) {
    float v = d.Sample(tr, time_);
    if (tr.prop == "alpha") {
      if (!group_ && !gameObject()->GetComponentInParent<Canvas>()) {
        // A world widget: fade its quads and texts directly.
        for (auto* q : gameObject()->GetComponentsInChildren<render::WorldQuad>(true)) q->color.a = v;
        for (auto* t : gameObject()->GetComponentsInChildren<render::WorldText>(true)) t->color.a = v;
        continue;
      }
      // An existing group is reused before one is added, and the pointer is kept, so later frames
      // skip the search.
      if (!group_) group_ = GetComponent<CanvasGroup>();
      if (!group_) group_ = gameObject()->AddComponent<CanvasGroup>();
      group_->alpha = v;
    } else if (tr.prop == "scale") {
      transform()->localScale = glm::vec3(v);
    } else if (tr.prop == "x") {
      // Added to the stored rest position, not the current one, so repeated calls do not pile up:
      // base 100 and value 10 give 110 every frame.
      transform()->localPosition.x = basePos_.x + v;
    } else if (tr.prop == "y") {
      transform()->localPosition.y = basePos_.y + v;
    } else if (tr.prop == "rotation") {
      transform()->localRotation = detmath::AngleAxis(glm::radians(v), glm::vec3(0, 0, 1));
    }
  }
}

}  // namespace engine::ui

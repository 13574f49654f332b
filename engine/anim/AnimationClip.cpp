/*
 * Turns a clip's JSON into time-sorted keys and events, and works out a track's value at a given
 * time. FromJson validates and sorts once, so sampling can binary-search the keys without checking
 * them again. Load shares one read-only clip per path through a map that lasts until ClearCache.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/io/Resources.h"
#include "engine/math/DetRotation.h"

namespace engine {

namespace {

glm::vec3 ReadVec3(const Json& v, const std::string& where) {
  // A bare number fills all three axes, so a scale key [0.3, 2] means (2, 2, 2).
  if (v.is_number()) return glm::vec3(v.get<float>());
  if (!v.is_array() || v.size() != 3) throw std::runtime_error(where + ": expected [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

template <class Key, class Conv>
std::vector<Key> ReadKeys(const Json& arr, const std::string& where, Conv conv) {
  if (!arr.is_array() || arr.empty()) throw std::runtime_error(where + ": expected a list of [time, value] keys");
  std::vector<Key> keys;
  for (auto& k : arr) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number())
      throw std::runtime_error(where + ": a key is [time, value]");
    keys.push_back(Key{k[0].get<float>(), conv(k[1])});
  }
  // Stable, so keys with equal times keep their file order: the value blends towards the first and
  // jumps to the last at that time.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  return keys;
}

// Index of the last key at or before t (keys are sorted, at least one).
template <class Key>
size_t KeyBefore(const std::vector<Key>& keys, float t) {
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  // With keys at 0, 0.3 and 0.6, t = 0.4 gives index 1; a t before the first key gives 0.
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin() - 1);
}

// The value at t, blended between the keys around it; held before the first and after the last.
template <class Key, class Blend>
auto SampleKeys(const std::vector<Key>& keys, float t, Blend blend) {
  size_t i = KeyBefore(keys, t);
  // The second test catches a t before the first key, which would otherwise give a negative blend
  // factor.
  if (i + 1 >= keys.size() || t <= keys[i].time) return keys[i].value;
  const Key &a = keys[i], &b = keys[i + 1];
  float span = b.time - a.time;
  float u = span > 0.f ? (t - a.time) / span : 1.f;
  return blend(a.value, b.value, u);
}

std::map<std::string, ClipPtr>& Cache() {
  static std::map<std::string, ClipPtr> c;
  return c;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& where) {
  try {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", where);
    clip->length = j.value("length", 1.f);
    // Animator divides by the length and wraps looping time with it, so zero cannot be let
    // through.
    if (!(clip->length > 0.f)) throw std::runtime_error("length must be positive");
    clip->loop = j.value("loop", false);
    if (j.contains("tracks")) {
      for (auto& t : j.at("tracks")) {
        ClipTrack tr;
        tr.path = t.value("path", "");
        std::string w = "track '" + tr.path + "'";
        if (t.contains("position")) tr.position = ReadKeys<VectorKey>(t["position"], w, [&](const Json& v) { return ReadVec3(v, w); });
        if (t.contains("scale")) tr.scale = ReadKeys<VectorKey>(t["scale"], w, [&](const Json& v) { return ReadVec3(v, w); });
        if (t.contains("rotation"))
          tr.rotation = ReadKeys<RotationKey>(t["rotation"], w, [&](const Json& v) {
            return detmath::FromEuler(glm::radians(ReadVec3(v, w)));
          });
        clip->tracks.push_back(std::move(tr));
      }
    }
    if (j.contains("events")) {
      for (auto& e : j.at("events")) {
        AnimationEvent ev;
        // Playback stops or wraps at the clip's length, so a later event would never fire; in a
        // 0.6 s clip, one at 0.9 fires at 0.6.
        ev.time = std::clamp(e.value("time", 0.f), 0.f, clip->length);
        ev.function = e.at("function").get<std::string>();
        ev.arg.f = e.value("float", 0.f);
        ev.arg.i = e.value("int", 0);
        ev.arg.s = e.value("string", "");
        clip->events.push_back(std::move(ev));
      }
      // Animator walks the events with one forward index, so they must be in time order; ties fire
      // in file order.
      std::stable_sort(clip->events.begin(), clip->events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
  } catch (const std::exception& e) {
    throw std::runtime_error("animation clip " + where + ": " + e.what());
  }
}

ClipPtr AnimationClip::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  ClipPtr clip = FromJson(Resources::RequireJson(path), path);
  // Reached only when parsing succeeded, so a failed load is tried again on the next call.
  cache[path] = clip;
  return clip;
}

// Clips still held elsewhere stay alive through their shared pointers; the next Load builds a new
// object.
void AnimationClip::ClearCache() { Cache().clear(); }

// The keys must not be empty, since the first is read unchecked; Animator skips empty channels.
glm::vec3 AnimationClip::Sample(const std::vector<VectorKey>& keys, float t) {
  return SampleKeys(keys, t, [](const glm::vec3& a, const glm::vec3& b, float u) { return glm::mix(a, b, u); });
}

glm::quat AnimationClip::Sample(const std::vector<RotationKey>& keys, float t) {
  return SampleKeys(keys, t, [](const glm::quat& a, const glm::quat& b, float u) { return detmath::Slerp(a, b, u); });
}

}  // namespace engine

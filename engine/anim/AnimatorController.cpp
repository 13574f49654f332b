/*
 * Turns JSON assets into animator controllers and per-variant clip sets, and finds states by name
 * or trigger. Loads go through caches keyed by path, so callers asking for the same path share one
 * read-only object until the cache is cleared. A clip set takes its base from the controller
 * cache, and resolving it copies that base before swapping clips, which leaves the shared one
 * untouched.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

#include "engine/io/Resources.h"

namespace engine {

// The pointer leads into the states vector, so it holds only while this controller lives and the
// vector is unchanged. With duplicate names the first wins.
const AnimatorState* AnimatorController::FindState(const std::string& n) const {
  for (auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

const AnimatorState* AnimatorController::StateForTrigger(const std::string& trigger) const {
  auto it = triggers.find(trigger);
  return it == triggers.end() ? nullptr : FindState(it->second);
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& where) {
  auto c = std::make_shared<AnimatorController>();
  try {
    c->name = j.value("name", where);
    for (auto& s : j.at("states")) {
      AnimatorState st;
      st.name = s.at("name").get<std::string>();
      if (s.contains("clip")) st.clip = AnimationClip::Load(s["clip"].get<std::string>());
      st.next = s.value("next", "");
      st.speed = s.value("speed", 1.f);
      c->states.push_back(std::move(st));
    }
    if (j.contains("triggers"))
      for (auto& [k, v] : j["triggers"].items()) c->triggers[k] = v.get<std::string>();
    // Without a "default" the first state is used; with no states the name stays empty.
    c->defaultState = j.value("default", c->states.empty() ? std::string() : c->states.front().name);
  } catch (const std::exception& e) {
    throw std::runtime_error("animator controller " + where + ": " + e.what());
  }
  // Names that lead nowhere are data faults worth stopping on.
  auto check = [&](const std::string& state, const std::string& what) {
    // Runs once all states are read, so "next" may name a state listed later. An empty name means
    // none and passes.
    if (!state.empty() && !c->FindState(state))
      throw std::runtime_error("animator controller " + where + ": " + what + " names unknown state '" + state + "'");
  };
  check(c->defaultState, "default");
  for (auto& s : c->states) check(s.next, "state '" + s.name + "' next");
  for (auto& [t, s] : c->triggers) check(s, "trigger '" + t + "'");
  return c;
}

namespace {
std::map<std::string, ControllerPtr>& Cache() {
  static std::map<std::string, ControllerPtr> c;
  return c;
}
}  // namespace

ControllerPtr AnimatorController::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  ControllerPtr c = FromJson(Resources::RequireJson(path), path);
  // Reached only when parsing succeeded: a bad file throws above and is read again on the next
  // call.
  cache[path] = c;
  return c;
}

// Controllers still held elsewhere live on through their own pointers.
void AnimatorController::ClearCache() { Cache().clear(); }

ControllerPtr AnimatorOverrideController::Resolve() const {
  if (!baseController) return nullptr;
  auto c = std::make_shared<AnimatorController>(*baseController);
  // States without a replacement keep the base clip.
  for (auto& s : c->states)
    if (auto it = clips.find(s.name); it != clips.end()) s.clip = it->second;
  return c;
}

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::FromJson(const Json& j,
                                                                                 const std::string& where) {
  auto o = std::make_shared<AnimatorOverrideController>();
  try {
    o->baseController = AnimatorController::Load(j.at("controller").get<std::string>());
    if (j.contains("clips"))
      for (auto& [state, clip] : j["clips"].items()) {
        if (!o->baseController->FindState(state)) throw std::runtime_error("unknown state '" + state + "'");
        o->clips[state] = AnimationClip::Load(clip.get<std::string>());
      }
  } catch (const std::exception& e) {
    throw std::runtime_error("animator override " + where + ": " + e.what());
  }
  return o;
}

OverridePtr AnimatorOverrideController::Load(const std::string& path) {
  static std::map<std::string, OverridePtr> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  OverridePtr o = FromJson(Resources::RequireJson(path), path);
  cache[path] = o;
  return o;
}

}  // namespace engine

/*
 * Drives coroutines that pause on time, frames, fixed steps, conditions or other routines. Each
 * co_await reaches an await_transform, which writes the wait into the promise; Pass then asks
 * Ready whether that wait is over at the current point of the frame and hands the handle to
 * Resume. A null handle in running_ marks an ended entry, which stays in place until the pass
 * finishes so that indices keep their meaning. A routine on the resuming_ stack can't be destroyed
 * while it executes, so stopping it goes through stopLater_.
 */
#include "engine/scene/Routines.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {
// Raised before the fixed pass, so a wait stamped during step 5 is over in the pass of step 6.
long g_fixedSteps = 0;

// Resets the whole wait first, which drops an old predicate or child; callers must therefore fill
// in their own fields after this call.
std::suspend_always SetWait(Routine::Wait& w, Routine::Wait::Kind k) {
  w = {};
  w.kind = k;
  w.stamp = k == Routine::Wait::Fixed ? g_fixedSteps : Time::frameCount;
  return {};
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  SetWait(wait, Wait::Seconds);
  wait.until = Time::time + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  SetWait(wait, Wait::Realtime);
  wait.until = Time::unscaledTime + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) { return SetWait(wait, Wait::Frame); }
std::suspend_always Routine::promise_type::await_transform(WaitForFixedUpdate) { return SetWait(wait, Wait::Fixed); }
std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
  return SetWait(wait, Wait::EndOfFrame);
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  SetWait(wait, Wait::Until);
  wait.predicate = std::move(w.predicate);
  return {};
}
// Runs the child at once, up to its first wait. If it has already ended, the parent goes on
// without suspending; otherwise the parent waits on the child's id.
Routine::promise_type::ChildAwait Routine::promise_type::await_transform(Routine child) {
  auto& routines = Engine::Instance().routines();
  RoutineHandle id = routines.Start(owner, std::move(child));
  if (!routines.IsRunning(id)) return {true};
  SetWait(wait, Wait::Child);
  wait.child = id;
  return {false};
}

// Executes the routine immediately and lists it only if it is still waiting afterwards. The owner
// is set before the first resume because the body may start children, which inherit it.
RoutineHandle Routines::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return 0;
  h.promise().owner = owner;
  Running r{next_++, owner, owner ? owner->lifetime() : nullptr, h};
  if (!Resume(r)) return r.id;
  running_.push_back(r);
  return r.id;
}

bool Routines::Resume(Running& r) {
  if (r.ownerLife && !r.ownerLife->alive) {
    r.h.destroy();
    return false;
  }
  resuming_.emplace_back(r.id, r.owner);
  r.h.resume();
  resuming_.pop_back();
  // Checked before the stored error, so an exception from a routine that was also stopped is not
  // logged.
  if (auto it = std::find(stopLater_.begin(), stopLater_.end(), r.id); it != stopLater_.end()) {
    stopLater_.erase(it);
    r.h.destroy();
    return false;
  }
  // The error ends here: a parent waiting on this routine just sees it as no longer running and
  // continues.
  if (r.h.promise().error) {
    try {
      std::rethrow_exception(r.h.promise().error);
    } catch (const std::exception& e) {
      log::Errorf("exception in a routine of {}: {}", r.owner ? r.owner->name() : std::string("?"), e.what());
    } catch (...) {
      log::Errorf("unknown exception in a routine of {}", r.owner ? r.owner->name() : std::string("?"));
    }
    r.h.destroy();
    return false;
  }
  if (r.h.done()) {
    r.h.destroy();
    return false;
  }
  return true;
}

bool Routines::StopOrDefer(Running& r) {
  if (!r.h) return false;
  if (IsResuming(r.id)) {
    stopLater_.push_back(r.id);
  } else {
    r.h.destroy();
  }
  // Makes IsRunning false at once, even when the coroutine frame lives on until Resume destroys
  // it.
  r.h = nullptr;
  return true;
}

void Routines::Stop(RoutineHandle id) {
  for (auto& r : running_)
    if (r.id == id) StopOrDefer(r);
  // A routine stopped before its first wait was never listed.
  if (IsResuming(id) && std::find(stopLater_.begin(), stopLater_.end(), id) == stopLater_.end())
    stopLater_.push_back(id);
}

void Routines::StopAll(const Component* owner) {
  for (auto& r : running_)
    if (r.owner == owner) StopOrDefer(r);
  for (auto& [id, o] : resuming_)
    if (o == owner && std::find(stopLater_.begin(), stopLater_.end(), id) == stopLater_.end())
      stopLater_.push_back(id);
}

bool Routines::IsResuming(RoutineHandle id) const {
  return std::any_of(resuming_.begin(), resuming_.end(), [&](auto& p) { return p.first == id; });
}

bool Routines::IsRunning(RoutineHandle id) const {
  return std::any_of(running_.begin(), running_.end(), [&](const Running& r) { return r.id == id && r.h; });
}

bool Routines::Ready(const Running& r, Routine::Wait::Kind phase) const {
  const auto& w = r.h.promise().wait;
  using K = Routine::Wait::Kind;
  switch (w.kind) {
    case K::None: return true;
    case K::Seconds: return phase == K::Frame && Time::time >= w.until;
    case K::Realtime: return phase == K::Frame && Time::unscaledTime >= w.until;
    // The strict comparison keeps a wait begun in frame 10 from ending in frame 10's own pass; it
    // ends in frame 11.
    case K::Frame: return phase == K::Frame && Time::frameCount > w.stamp;
    case K::Fixed: return phase == K::Fixed && g_fixedSteps > w.stamp;
    case K::EndOfFrame: return phase == K::EndOfFrame;
    case K::Until: return phase == K::Frame && (!w.predicate || w.predicate());
    // Accepts any phase, so a parent can continue in whichever pass follows the child's end.
    case K::Child: return !IsRunning(w.child);
  }
  return true;
}

void Routines::Pass(Routine::Wait::Kind phase) {
  // Fixed up front: routines started during this pass are first checked in the next one.
  size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    Running r = running_[i];  // copy: resuming may start routines and grow the list
    if (!r.h) continue;
    if (r.ownerLife && !r.ownerLife->alive) {
      r.h.destroy();
      running_[i].h = nullptr;
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(r, phase);
    } catch (const std::exception& e) {
      log::Errorf("exception in a wait condition of {}: {}", r.owner ? r.owner->name() : std::string("?"), e.what());
      r.h.destroy();
      running_[i].h = nullptr;
      continue;
    }
    if (!ready) continue;
    // Written through the index because the vector may have been reallocated during Resume.
    if (!Resume(r)) running_[i].h = nullptr;
  }
  running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Running& r) { return !r.h; }),
                 running_.end());
}

void Routines::AfterFixedStep() {
  ++g_fixedSteps;
  Pass(Routine::Wait::Fixed);
}
void Routines::AfterUpdate() { Pass(Routine::Wait::Frame); }
void Routines::EndOfFrame() { Pass(Routine::Wait::EndOfFrame); }

// Leaves next_ counting, so handles from before the clear match no later routine.
void Routines::Clear() {
  for (auto& r : running_)
    if (r.h) r.h.destroy();
  running_.clear();
}

}  // namespace engine

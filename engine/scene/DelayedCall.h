#pragma once
// Calls that run once, some seconds later. The engine has one mechanism for them (entries of
// the list the tween pass keeps); the caller names what a call is bound to, and that alone
// decides what drops it. The game knows the two kinds by their own names: Tweens::DelayedCall
// (bound to a target's tweens) and Extensions::StartDelayAction (owned by a component).
//
//   what happens to X                TweensOf(X)                  OwnedBy(X)
//   X's tweens are killed            dropped                      still runs
//   X's object is deactivated        still runs                   dropped (as by X's
//                                                                 StopAllCoroutines)
//   X (a component) is disabled      still runs                   still runs
//   X is destroyed                   dropped                      dropped
//   the scene changes                dropped, unless X survives   dropped, unless X survives
//   the time scale is 0              waits (unscaled: runs)       waits (unscaled: runs)
//
// - Any call is dropped by Tweens::Kill(handle) and by Engine::Reset.
// - A call whose owner is inactive when it is made never runs (a warning is logged), as a
//   waiting routine cannot start there either.
// - When it is due: a call bound to a target's tweens counts the frame time of each tween pass
//   like every tween (one made during Update counts that frame already); an owned call is due
//   once the game clock (Time::time, or Time::unscaledTime) reaches the moment it was made plus
//   its delay, as a waiting routine on WaitForSeconds is.
// - Where in the frame: owned calls run right after the waiting routines, tween calls in the
//   tween pass that follows (among the value tweens), each kind in the order made. Game code
//   draws random numbers in both places, so this order is part of what a seeded game repeats.
// - A call that throws is logged with its object's name; the game goes on.
#include <functional>

namespace engine {

class Component;
class Object;
class Tween;

// What a delayed call is bound to.
struct DelayBinding {
  Object* target = nullptr;    // in this object's tween group
  Component* owner = nullptr;  // owned by this component

  static DelayBinding TweensOf(Object* target) { return {target, nullptr}; }
  static DelayBinding OwnedBy(Component* owner) { return {nullptr, owner}; }
};

class DelayedCalls {
 public:
  // Runs callback once after `seconds` of scaled time (unscaled when ignoreTimeScale). The
  // returned entry is a tween: its handle() cancels it through Tweens::Kill.
  static Tween& Start(DelayBinding binding, float seconds, std::function<void()> callback,
                      bool ignoreTimeScale = false);
  // Drops the calls the component owns (it stopped its routines or its object went inactive).
  static void DropOwnedBy(const Component* owner);
  // Runs the owned calls that are due; the frame calls it right after the waiting routines.
  static void RunDue();
};

}  // namespace engine

#pragma once
// Turns intended gestures into the pointer events a finger would make, one frame at a time:
// a tap is a press and a release on the next frame; a swipe is a press, a drag past the pad's
// threshold and a release; a button click is a tap on the button's centre. Events go to
// engine::Input only, exactly as the window would deliver them.
#include <deque>
#include <glm/glm.hpp>

#include "engine/scene/Input.h"

class PointerDriver {
 public:
  enum class Swipe { Up, Down, Left, Right };

  // Free to start a new gesture (the previous one has been fully delivered).
  bool idle() const { return queue_.empty(); }
  void Tap(glm::vec2 pixels);
  void SwipeFrom(glm::vec2 pixels, Swipe dir, float lengthPixels);
  // Sends this frame's events (call once per frame, before the engine runs the frame).
  void Flush();
  void Clear() { queue_.clear(); }

 private:
  struct Step {
    engine::PointerPhase phase;
    glm::vec2 pos;
  };
  std::deque<Step> queue_;
};

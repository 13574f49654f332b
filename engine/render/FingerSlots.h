#pragma once
// Fingers on a touch screen as pointer ids. The first finger down (while no other is down)
// is pointer 0, the same id as the mouse, so it drives whatever the mouse drives (the swipe
// pad, buttons); the fingers that join it take the next free ids, which the interface still
// routes but the pad ignores. A finger keeps its id until it lifts.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::render {

class FingerSlots {
 public:
  // The id for a finger that went down, or -1 when too many are down.
  int Press(int64_t finger);
  // The id of a finger that is down, or -1 when it is not known (it went down elsewhere).
  int Find(int64_t finger) const;
  // Frees the finger's id; returns it, or -1 when it was not known.
  int Lift(int64_t finger);
  // The ids of every finger still down, freed (the window lost the touch screen).
  std::vector<int> LiftAll();
  // Where the finger with this id was last seen, for the release the window makes up.
  void SetPosition(int id, glm::vec2 p) { slots_[id].at = p; }
  glm::vec2 position(int id) const { return slots_[id].at; }

  static constexpr int kMaxFingers = 10;

 private:
  struct Slot {
    bool down = false;
    int64_t finger = 0;
    glm::vec2 at{0.f};
  };
  Slot slots_[kMaxFingers];
};

}  // namespace engine::render

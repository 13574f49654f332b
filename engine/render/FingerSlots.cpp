/*
 * Hands each finger the lowest free index in a fixed table, so an id freed by a lift goes to the
 * next press while the other fingers keep theirs.
 */
#include "engine/render/FingerSlots.h"

namespace engine::render {

int FingerSlots::Press(int64_t finger) {
  if (int known = Find(finger); known >= 0) return known;  // a repeated down keeps its id
  for (int i = 0; i < kMaxFingers; ++i) {
    if (slots_[i].down) continue;
    slots_[i] = {true, finger, {0.f, 0.f}};
    return i;
  }
  return -1;
}

int FingerSlots::Find(int64_t finger) const {
  for (int i = 0; i < kMaxFingers; ++i)
    if (slots_[i].down && slots_[i].finger == finger) return i;
  return -1;
}

int FingerSlots::Lift(int64_t finger) {
  int i = Find(finger);
  // Only the flag is cleared, so position() still answers for the returned id.
  if (i >= 0) slots_[i].down = false;
  return i;
}

std::vector<int> FingerSlots::LiftAll() {
  std::vector<int> ids;
  for (int i = 0; i < kMaxFingers; ++i) {
    if (!slots_[i].down) continue;
    slots_[i].down = false;
    ids.push_back(i);
  }
  return ids;
}

}  // namespace engine::render

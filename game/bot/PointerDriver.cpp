/*
 * Gestures are queued as single pointer events and Flush sends one per call, so a tap takes two
 * frames and a swipe four.
 */
#include "game/bot/PointerDriver.h"

void PointerDriver::Tap(glm::vec2 p) {
  queue_.push_back({engine::PointerPhase::Down, p});
  queue_.push_back({engine::PointerPhase::Up, p});
}

void PointerDriver::SwipeFrom(glm::vec2 p, Swipe dir, float len) {
  glm::vec2 d(0.f);
  switch (dir) {
    case Swipe::Up: d = {0.f, len}; break;  // window pixels grow upwards
    case Swipe::Down: d = {0.f, -len}; break;
    case Swipe::Left: d = {-len, 0.f}; break;
    case Swipe::Right: d = {len, 0.f}; break;
  }
  queue_.push_back({engine::PointerPhase::Down, p});
  queue_.push_back({engine::PointerPhase::Drag, p + d * 0.5f});
  queue_.push_back({engine::PointerPhase::Drag, p + d});
  queue_.push_back({engine::PointerPhase::Up, p + d});
}

void PointerDriver::Flush() {
  if (queue_.empty()) return;
  // Copied, because pop_front destroys the element.
  const Step s = queue_.front();
  queue_.pop_front();
  // The pointer id is 0 throughout, so press, drags and release belong to one finger.
  engine::Input::PushPointer({s.phase, s.pos, 0});
}

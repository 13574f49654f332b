#include "engine/scene/Input.h"

namespace engine {

void Input::PushPointer(const PointerEvent& e) { queuedPointers_.push_back(e); }
void Input::PushKey(const KeyEvent& e) { queuedKeys_.push_back(e); }
void Input::PushText(const std::string& utf8) { queuedText_.push_back(utf8); }
const std::vector<std::string>& Input::textEvents() { return frameText_; }
void Input::SetScreenSize(int w, int h) {
  width_ = w;
  height_ = h;
}

const std::vector<PointerEvent>& Input::pointerEvents() { return framePointers_; }
const std::vector<KeyEvent>& Input::keyEvents() { return frameKeys_; }
bool Input::KeyHeld(Key k) { return (held_ >> static_cast<unsigned>(k)) & 1u; }

void Input::BeginFrame() {
  framePointers_.swap(queuedPointers_);
  queuedPointers_.clear();
  frameKeys_.swap(queuedKeys_);
  queuedKeys_.clear();
  frameText_.swap(queuedText_);
  queuedText_.clear();
  for (auto& e : framePointers_) {
    if (e.pointerId != 0) continue;  // other fingers do not move the pointer
    position_ = e.position;
    if (e.phase == PointerPhase::Down) down_ = true;
    if (e.phase == PointerPhase::Up) down_ = false;
  }
  for (auto& k : frameKeys_) {
    unsigned bit = 1u << static_cast<unsigned>(k.key);
    held_ = k.down ? (held_ | bit) : (held_ & ~bit);
  }
}

void Input::Reset() {
  queuedPointers_.clear();
  framePointers_.clear();
  queuedKeys_.clear();
  frameKeys_.clear();
  queuedText_.clear();
  frameText_.clear();
  down_ = false;
  held_ = 0;
}

}  // namespace engine

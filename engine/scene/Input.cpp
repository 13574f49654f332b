/*
 * Collects input as it arrives and releases it one frame at a time. The Push calls only fill
 * queues; BeginFrame moves these into the frame lists, which then stand until the next BeginFrame
 * or Reset, and updates the held state from them. BeginModal and EndModal note what was down
 * around a modal, and the next BeginFrame turns that into cancels and key releases.
 */
#include "engine/scene/Input.h"

#include <algorithm>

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
// One bit per key, so key values must stay below 32.
bool Input::KeyHeld(Key k) { return (held_ >> static_cast<unsigned>(k)) & 1u; }

void Input::BeginFrame() {
  framePointers_.swap(queuedPointers_);
  queuedPointers_.clear();
  frameKeys_.swap(queuedKeys_);
  queuedKeys_.clear();
  frameText_.swap(queuedText_);
  queuedText_.clear();
  if (cancelPending_) {
    // Ahead of this frame's own events: a press that arrives now is a new one and stands.
    cancelPending_ = false;
    std::vector<PointerEvent> cancels;
    // Every cancel carries the last position of pointer 0, whichever finger it is for.
    for (int id : modalPointers_) cancels.push_back({PointerPhase::Cancel, position_, id});
    framePointers_.insert(framePointers_.begin(), cancels.begin(), cancels.end());
    std::vector<KeyEvent> releases;
    for (unsigned k = 0; k < 32; ++k)
      if ((modalKeys_ >> k) & 1u) releases.push_back({static_cast<Key>(k), false});
    frameKeys_.insert(frameKeys_.begin(), releases.begin(), releases.end());
    // Cleared before this frame's keys are applied, so a key pressed again now ends up held.
    held_ &= ~modalKeys_;
    modalPointers_.clear();
    modalKeys_ = 0;
  }
  for (auto& e : framePointers_) {
    if (e.phase == PointerPhase::Cancel) continue;
    // The lookup keeps a repeated Down from listing the same id twice.
    auto it = std::find(downIds_.begin(), downIds_.end(), e.pointerId);
    if (e.phase == PointerPhase::Down && it == downIds_.end()) downIds_.push_back(e.pointerId);
    if (e.phase == PointerPhase::Up && it != downIds_.end()) downIds_.erase(it);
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

// The pointer position and screen size are kept.
void Input::Reset() {
  queuedPointers_.clear();
  framePointers_.clear();
  queuedKeys_.clear();
  frameKeys_.clear();
  queuedText_.clear();
  frameText_.clear();
  down_ = false;
  held_ = 0;
  downIds_.clear();
  modalPointers_.clear();
  modalKeys_ = 0;
  cancelPending_ = false;
}

void Input::BeginModal() {
  modalPointers_ = downIds_;
  modalKeys_ = held_;
}

// If finger 0 was down at opening, then lifted, and finger 1 now rests on the modal, the list
// grows from {0} to {0, 1} and both are cancelled.
void Input::EndModal() {
  // Presses made on the modal and still held are cancelled too: their release must not reach
  // the world below as a click.
  for (int id : downIds_)
    if (std::find(modalPointers_.begin(), modalPointers_.end(), id) == modalPointers_.end()) modalPointers_.push_back(id);
  modalKeys_ |= held_;
  cancelPending_ = true;
}

}  // namespace engine

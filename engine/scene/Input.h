#pragma once
// Player input as the game sees it, fed by the window (mouse, touch, keys) or by a driver
// (autoplay bot, tests). Pointer positions are in window pixels, origin bottom-left, like a
// touch screen in portrait.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

// Cancel ends a press without a release: whatever the press was doing (a button held, a
// gesture) is dropped, nothing clicks. The engine sends it when a modal took the input.
enum class PointerPhase { Down, Drag, Up, Cancel };

struct PointerEvent {
  PointerPhase phase;
  glm::vec2 position;
  int pointerId = 0;  // 0: the mouse or the first finger down; other fingers count from 1
};

// Keys the game understands, whatever device sent them.
enum class Key { Left, Right, Up, Down, Tap, Back, Pause, Fullscreen };

struct KeyEvent {
  Key key;
  bool down;  // false on release
};

class Input {
 public:
  // Called by the window or a driver before the frame runs.
  static void PushPointer(const PointerEvent& e);
  static void PushKey(const KeyEvent& e);
  // Typed text (UTF-8) for the focused entry field; "\b" erases the last character.
  static void PushText(const std::string& utf8);
  static void SetScreenSize(int width, int height);

  // This frame's events, in order (cleared at the start of the next frame).
  static const std::vector<PointerEvent>& pointerEvents();
  // The events queued for the next frame, as delivered (a replay records these).
  static const std::vector<PointerEvent>& queuedPointerEvents() { return queuedPointers_; }
  static const std::vector<KeyEvent>& queuedKeyEvents() { return queuedKeys_; }
  static const std::vector<std::string>& queuedTextEvents() { return queuedText_; }
  static const std::vector<KeyEvent>& keyEvents();
  static const std::vector<std::string>& textEvents();
  // The primary pointer (id 0).
  static bool pointerDown() { return down_; }
  static glm::vec2 pointerPosition() { return position_; }
  static bool KeyHeld(Key k);
  static int screenWidth() { return width_; }
  static int screenHeight() { return height_; }

  // The held state a replay starts from (pointer down and where, keys held).
  struct HeldState {
    bool down = false;
    glm::vec2 position{0.f};
    unsigned keys = 0;
  };
  static HeldState heldState() { return {down_, position_, held_}; }
  static void SetHeldState(const HeldState& s) {
    down_ = s.down;
    position_ = s.position;
    held_ = s.keys;
  }
  // Replaces the events of the frame already begun (a replay starting inside that frame).
  static void SetFrameEvents(std::vector<PointerEvent> p, std::vector<KeyEvent> k, std::vector<std::string> t) {
    framePointers_ = std::move(p);
    frameKeys_ = std::move(k);
    frameText_ = std::move(t);
  }

  // Takes the events queued for the next frame away from the game (a replay plays its own);
  // the keys are returned for the replay's own controls.
  static std::vector<KeyEvent> DrainQueued() {
    std::vector<KeyEvent> keys;
    keys.swap(queuedKeys_);
    queuedPointers_.clear();
    queuedText_.clear();
    return keys;
  }

  // Engine loop: move queued events into this frame.
  static void BeginFrame();
  static void Reset();

  // Input ownership of a modal (a full-screen ad): what the world below held when the modal
  // took over, and what was pressed while it ran, is cancelled at the start of the first
  // frame after it (a Cancel per pointer, a release per key, ahead of that frame's events),
  // so nothing below sees a press, release or hold that belonged to the modal.
  static void BeginModal();
  static void EndModal();

 private:
  static inline std::vector<PointerEvent> queuedPointers_, framePointers_;
  static inline std::vector<KeyEvent> queuedKeys_, frameKeys_;
  static inline std::vector<std::string> queuedText_, frameText_;
  static inline bool down_ = false;
  static inline std::vector<int> downIds_;           // pointers pressed and not yet released
  static inline std::vector<int> modalPointers_;     // to cancel after a modal
  static inline unsigned modalKeys_ = 0;
  static inline bool cancelPending_ = false;
  static inline glm::vec2 position_{0.f};
  static inline unsigned held_ = 0;
  static inline int width_ = 540, height_ = 960;
};

}  // namespace engine

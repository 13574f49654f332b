#pragma once
// The invisible touch pad over the battle screen: pointer press / drag / release become the
// gestures Up, Down, Right, Left (swipes, recognised while the finger is still down) and Click
// (a short press, or each tick of a held press). Desktop keys feed it too: arrows / WASD
// swipe, Space taps and, held, streams Clicks.
//
// Every timer of the pad is a delayed call bound to the pad's object, so one cancel drops
// them all (hold ticks, first hold, re-arm after a swipe).
#include <functional>
#include <vector>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class HandAction : public engine::Component {
 public:
  enum class HAction : int32_t { None = -1, Up = 0, Down = 1, Right = 2, Left = 3, Click = 4 };
  using OnHandActionDelegate = std::function<void(HAction)>;

  // A list of listeners called in order, synchronously, when a gesture is recognised.
  class HandActionEvent {
   public:
    void AddListener(OnHandActionDelegate fn) { listeners_.push_back(std::move(fn)); }
    void Invoke(HAction a) const;
    size_t size() const { return listeners_.size(); }

   private:
    std::vector<OnHandActionDelegate> listeners_;
  };

  // Settings, authored with the battle scene (prefab fields of the same names). Distances are
  // in pad units: pixels of the 1080 x 1920 portrait reference screen.
  float maxRange = 60.f;          // swipe threshold, strictly exceeded
  float maxTimeClick = 0.25f;     // a release sooner than this is a Click
  bool allowNextBack = true;      // Left / Right recognised
  bool allowUpDown = true;        // Up / Down recognised
  bool allowHold = true;          // a held press streams Clicks
  float timeFirstHold = 0.35f;    // press to first hold Click
  float timePerHold = 0.2f;       // between hold Clicks; also the re-arm delay after a swipe
  bool readDeviceInput = true;    // take pointer and key events from engine::Input each frame

  // Run time.
  HAction handAction = HAction::None;
  HandActionEvent OnHandActionCallback;
  glm::vec3 posDown{0.f};
  double timeDown = 0.0;  // wall clock of the press, seconds
  bool isCallback = false;
  bool isEnable = false;
  static inline engine::Ref<HandAction> instance;

  // The pointer in pad units (the screen position scaled to the reference screen).
  glm::vec3 GetMousePoint() const;

  // Pointer handlers; positions in window pixels (origin bottom-left). Ignored while
  // !isEnable.
  void OnPointerDown(glm::vec2 screen);
  void OnDrag(glm::vec2 screen);
  void OnPointerUp(glm::vec2 screen);
  // The platform took the press away (a modal opened over it): no Click, timers dropped.
  void OnPointerCancel();
  void HoldAction();

  void ReadFields(const engine::Fields& f) override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Publish(HAction a, bool setCallback);
  void FirstHold();
  glm::vec3 ToPad(glm::vec2 screen) const;
  void ReadKeys();

  glm::vec2 pointer_{0.f};
  bool pointerHeld_ = false;
  bool gestured_ = false;  // this press has published a swipe or a hold Click
  // Space held down: a Click now, then a stream after the hold delay.
  bool keyHeld_ = false;
  float keyHoldTimer_ = 0.f;
};

#include "game/hero/HandAction.h"

#include "engine/scene/Input.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/services/RemoteConfig.h"

using engine::Tweens;

namespace {
// The pad works in pixels of the portrait reference screen, so one threshold fits a phone
// and a desktop window alike.
constexpr float kReferenceHeight = 1920.f;
}  // namespace

void HandAction::HandActionEvent::Invoke(HAction a) const {
  // A listener added during the call waits for the next gesture.
  const size_t n = listeners_.size();
  for (size_t i = 0; i < n; ++i) listeners_[i](a);
}

void HandAction::ReadFields(const engine::Fields& f) {
  maxRange = f.Float("maxRange", maxRange);
  maxTimeClick = f.Float("maxTimeClick", maxTimeClick);
  allowNextBack = f.Bool("allowNextBack", allowNextBack);
  allowUpDown = f.Bool("allowUpDown", allowUpDown);
  allowHold = f.Bool("allowHold", allowHold);
  timeFirstHold = f.Float("timeFirstHold", timeFirstHold);
  timePerHold = f.Float("timePerHold", timePerHold);
  readDeviceInput = f.Bool("readDeviceInput", readDeviceInput);
}

void HandAction::Start() {
  instance = this;
  isEnable = false;
}

void HandAction::OnDisable() {
  Tweens::Kill(gameObject());
  pointerHeld_ = keyHeld_ = false;
}

glm::vec3 HandAction::ToPad(glm::vec2 screen) const {
  float h = static_cast<float>(std::max(1, engine::Input::screenHeight()));
  glm::vec2 p = screen * (kReferenceHeight / h);
  return {p.x, p.y, 0.f};
}

glm::vec3 HandAction::GetMousePoint() const { return ToPad(pointer_); }

void HandAction::Publish(HAction a, bool setCallback) {
  handAction = a;
  gestured_ = true;
  if (setCallback) isCallback = true;
  OnHandActionCallback.Invoke(a);
}

void HandAction::FirstHold() {
  if (handAction == HAction::None && !isCallback) {
    Publish(HAction::Click, false);
    HoldAction();
  }
}

void HandAction::HoldAction() {
  if (handAction != HAction::Click) return;
  Tweens::DelayedCall(gameObject(), timePerHold, [this] {
    if (handAction != HAction::Click) return;
    Publish(HAction::Click, false);
    HoldAction();
  });
}

void HandAction::OnPointerDown(glm::vec2 screen) {
  if (!isEnable) return;
  pointer_ = screen;
  posDown = GetMousePoint();
  timeDown = engine::Time::realtimeSinceStartup;
  handAction = HAction::None;
  isCallback = false;
  gestured_ = false;
  if (allowHold) Tweens::DelayedCall(gameObject(), timeFirstHold, [this] { FirstHold(); });
}

void HandAction::OnDrag(glm::vec2 screen) {
  if (!isEnable) return;
  pointer_ = screen;
  if (isCallback) return;
  glm::vec3 p = GetMousePoint();
  bool published = false;
  if (allowNextBack) {
    float dx = p.x - posDown.x;
    if (dx < -maxRange) {
      Publish(HAction::Left, true), published = true;
    } else if (dx > maxRange) {
      Publish(HAction::Right, true), published = true;
    }
  }
  if (!published && allowUpDown) {
    float dy = p.y - posDown.y;
    if (dy < -maxRange) {
      Publish(HAction::Down, true), published = true;
    } else if (dy > maxRange) {
      Publish(HAction::Up, true), published = true;
    }
  }
  if (!published) return;
  Tweens::Kill(gameObject());  // a swipe ends any hold stream
  if (!RemoteConfig::CONFIG.enablePadSwipe) return;  // one swipe per touch
  // Re-arm: the finger may swipe again from where it is a moment later.
  Tweens::DelayedCall(gameObject(), timePerHold, [this] {
    isCallback = false;
    handAction = HAction::None;
    posDown = GetMousePoint();
    if (allowHold) Tweens::DelayedCall(gameObject(), 2.f * timeFirstHold, [this] { FirstHold(); });
  });
}

void HandAction::OnPointerUp(glm::vec2 screen) {
  if (!isEnable) return;
  pointer_ = screen;
  Tweens::Kill(gameObject());
  // A short press is a Click. With the hold stream on, so is a longer press that ended
  // before its first hold Click: the hold delay may exceed the click time, and a press
  // between the two would otherwise do nothing at all.
  const bool quick = engine::Time::realtimeSinceStartup - timeDown < maxTimeClick;
  if (!isCallback && (quick || (allowHold && !gestured_))) Publish(HAction::Click, true);
  isCallback = false;
}

void HandAction::OnPointerCancel() {
  // The press was taken over (a full-screen ad): it ends without a gesture.
  Tweens::Kill(gameObject());
  isCallback = false;
  handAction = HAction::None;
}

void HandAction::ReadKeys() {
  using engine::Key;
  for (const engine::KeyEvent& k : engine::Input::keyEvents()) {
    if (k.key == Key::Tap) {
      keyHeld_ = k.down;
      keyHoldTimer_ = timeFirstHold;
      if (k.down && isEnable) OnHandActionCallback.Invoke(HAction::Click);
      continue;
    }
    if (!k.down || !isEnable) continue;
    switch (k.key) {
      case Key::Left: OnHandActionCallback.Invoke(HAction::Left); break;
      case Key::Right: OnHandActionCallback.Invoke(HAction::Right); break;
      case Key::Up: OnHandActionCallback.Invoke(HAction::Up); break;
      case Key::Down: OnHandActionCallback.Invoke(HAction::Down); break;
      default: break;
    }
  }
  if (keyHeld_ && allowHold && isEnable) {
    keyHoldTimer_ -= engine::Time::deltaTime;
    while (keyHoldTimer_ <= 0.f) {
      keyHoldTimer_ += std::max(0.01f, timePerHold);
      OnHandActionCallback.Invoke(HAction::Click);
    }
  }
}

void HandAction::Update() {
  if (!readDeviceInput) return;
  for (const engine::PointerEvent& e : engine::Input::pointerEvents()) {
    // One finger steers: the first one down. A second finger (a palm, a thumb resting on
    // the glass) would otherwise re-anchor the gesture in the middle of a swipe.
    if (e.pointerId != 0) continue;
    switch (e.phase) {
      case engine::PointerPhase::Down:
        // A press on a button of the interface (pause, power-up) is not a gesture.
        if (engine::ui::UISystem::Instance().IsPointerOverUI(e.pointerId)) break;
        pointerHeld_ = true;
        OnPointerDown(e.position);
        break;
      case engine::PointerPhase::Drag:
        if (pointerHeld_) OnDrag(e.position);
        break;
      case engine::PointerPhase::Up:
        if (pointerHeld_) OnPointerUp(e.position);
        pointerHeld_ = false;
        break;
      case engine::PointerPhase::Cancel:
        if (pointerHeld_) OnPointerCancel();
        pointerHeld_ = false;
        break;
    }
  }
  ReadKeys();
}

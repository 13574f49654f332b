/*
 * Raises the input shield at once, shows the indicator through a delayed call, then counts down to
 * Close. Close works in either phase, as it cancels both the delayed call and the countdown.
 */
#include "game/ui/PopupWaiting.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Tween.h"
#include "game/ui/UIManager.h"

void PopupWaiting::Show(int t) {
  // A repeated Show starts over, so neither an old countdown nor an old delayed call can act on
  // the new wait.
  StopAllCoroutines();
  if (pendingShow_) engine::Tweens::Kill(pendingShow_);
  timeOut = t;
  if (UIManager::Exists()) UIManager::Instance()->ActiveShield(true);
  // Real time: the indicator also appears over a paused battle.
  pendingShow_ = engine::Tweens::DelayedCall(this, 2.f, [this] {
    pendingShow_ = 0;
    DelayShow();
  }, true).handle();
}

void PopupWaiting::DelayShow() {
  gameObject()->SetActive(true);
  if (UIManager::Exists()) UIManager::Instance()->ActiveShield(false);
  StartCoroutine(Countdown());
}

engine::Routine PopupWaiting::Countdown() {
  // The count starts when the indicator appears: a timeOut of 3 closes it about 5 seconds after
  // Show, and 0 closes it as soon as it appears.
  while (timeOut > 0) {
    co_await engine::WaitForSecondsRealtime(1.f);
    timeOut -= 1;
  }
  Close();
}

void PopupWaiting::Close() {
  gameObject()->SetActive(false);
  StopAllCoroutines();
  if (pendingShow_) engine::Tweens::Kill(pendingShow_);
  pendingShow_ = 0;
  if (UIManager::Exists()) UIManager::Instance()->ActiveShield(false);
}

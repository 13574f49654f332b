/*
 * Swings a canvas group's alpha or a transform's scale back and forth, a step per frame. Both use
 * unscaled time, so they keep moving while the game's time scale is 0. The scale version is
 * steered by two flags, isIncrease for growing and isNormalize for returning to 1; with both off
 * it rests.
 */
#include "game/ui/PingPong.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"

// The step is cut off at the target, so 0.95 plus 0.1 towards 1 gives exactly 1. PingPongAlpha
// relies on this, as it turns round on an exact comparison.
static float MoveTowards(float cur, float target, float step) {
  if (cur < target) return std::min(target, cur + step);
  return std::max(target, cur - step);
}

void PingPongAlpha::ReadFields(const engine::Fields& f) {
  alphaMin = f.Float("alphaMin", alphaMin);
  alphaMax = f.Float("alphaMax", alphaMax);
  flashSpeed = f.Float("flashSpeed", flashSpeed);
}

void PingPongAlpha::Awake() {
  canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  // A missing canvas group is added, so Update can use it without a test.
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::ui::CanvasGroup>();
  alpha = canvasGroup->alpha;
}

void PingPongAlpha::Update() {
  float target = isFlashingToMin ? alphaMin : alphaMax;
  alpha = MoveTowards(alpha, target, flashSpeed * engine::Time::unscaledDeltaTime);
  if (alpha == target) isFlashingToMin = !isFlashingToMin;
  canvasGroup->alpha = alpha;
}

void PingPongScale::ReadFields(const engine::Fields& f) {
  isAutoAnimating = f.Bool("isAutoAnimating", isAutoAnimating);
  isLoop = f.Bool("isLoop", isLoop);
  scaleSpeed = f.Float("scaleSpeed", scaleSpeed);
  scaleRate = f.Float("scaleRate", scaleRate);
}

void PingPongScale::Awake() {
  rectTransform = transform();
  if (isAutoAnimating) {
    rectTransform->localScale = glm::vec3(1.f);
    isLoop = true;
    isIncrease = true;
  }
}

void PingPongScale::Update() {
  float step = scaleSpeed * engine::Time::unscaledDeltaTime;
  glm::vec3& s = rectTransform->localScale;
  if (isIncrease) {
    s = glm::vec3(MoveTowards(s.x, scaleRate, step));
    if (s.x >= scaleRate) {
      isIncrease = false;
      isNormalize = true;
    }
  } else if (isNormalize) {
    s = glm::vec3(MoveTowards(s.x, 1.f, step));
    if (s.x <= 1.f) {
      if (isLoop) {
        isNormalize = false;
        isIncrease = true;
      } else {
        Normalize();
      }
    }
  }
}

void PingPongScale::Normalize() {
  rectTransform->localScale = glm::vec3(1.f);
  isIncrease = false;
  isNormalize = false;
}

// Normalize comes first because it clears isIncrease; called after, it would stop the animation it
// is meant to start.
void PingPongScale::PlayAnimation(bool loop) {
  Normalize();
  isLoop = loop;
  isIncrease = true;
}

/*
 * Moves the button's scale between 1 and 0.9, following two flags that the pointer handlers set
 * and Update reads each frame.
 */
#include "game/ui/AnimatedButton.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void AnimatedButton::Awake() { rectTransform = transform(); }
void AnimatedButton::OnEnable() { rectTransform->localScale = glm::vec3(1.f); }

void AnimatedButton::OnPointerDown(const engine::ui::PointerEventData&) {
  rectTransform->localScale = glm::vec3(1.f);
  isDecrease = true;
  isNormalize = false;
}

void AnimatedButton::OnPointerUp(const engine::ui::PointerEventData&) {
  isDecrease = false;
  isNormalize = true;
}

void AnimatedButton::Update() {
  // Ten units a second: a frame of 1/240 s moves about 0.042, so 1 reaches the 0.9 limit on the
  // third frame.
  float step = 10.f * engine::Time::unscaledDeltaTime;
  float s = rectTransform->localScale.x;
  if (isDecrease) s = std::max(0.9f, s - step);
  else if (isNormalize) s = std::min(1.f, s + step);
  else return;
  rectTransform->localScale = glm::vec3(s);
}

/*
 * Fades a canvas group and scales its transform together to show or hide a panel. Awake finds both
 * targets, OnEnable starts the opening, and the owner of the panel starts the closing and passes a
 * callback for its end.
 */
#include "game/ui/AnimationPopupUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Tween.h"

static std::optional<engine::Ease> ReadEase(const engine::Fields& f, const char* key, std::optional<engine::Ease> def) {
  // A missing key keeps the present curve, while "none" or an empty name switches the animation
  // off.
  if (!f.Has(key)) return def;
  std::string name = f.String(key);
  if (name == "none" || name.empty()) return std::nullopt;
  engine::Ease e;
  if (!engine::ParseEase(name.c_str(), e)) f.Fail(key, "unknown easing curve '" + name + "'");
  return e;
}

void AnimationPopupUI::ReadFields(const engine::Fields& f) {
  openEase = ReadEase(f, "openEase", openEase);
  closeEase = ReadEase(f, "closeEase", closeEase);
}

void AnimationPopupUI::Awake() {
  // Without an opening curve both targets stay null, so the closing animation is skipped too, even
  // if closeEase is set.
  if (!openEase) return;
  objContentRect = transform();
  canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::ui::CanvasGroup>();
}

void AnimationPopupUI::OnEnable() { PlayAnimationOpen(); }

void AnimationPopupUI::PlayAnimationOpen() {
  if (!openEase || !canvasGroup || !objContentRect) return;
  // An animation still in flight would go on writing the same alpha and scale.
  engine::Tweens::Kill(this);
  engine::Tweens::Kill(gameObject());
  auto* group = canvasGroup;
  group->alpha = 0.f;
  engine::Tweens::Float(this, 0.f, 1.f, 0.3f, [group](float a) { group->alpha = a; }).SetEase(engine::Ease::Linear).SetUpdate(true);
  objContentRect->localScale = glm::vec3(0.f);
  engine::Tweens::Scale(objContentRect, glm::vec3(1.f), 0.2f).SetEase(*openEase).SetUpdate(true);
}

void AnimationPopupUI::PlayAnimationClose(std::function<void()> callback) {
  if (!closeEase || !canvasGroup || !objContentRect) {
    // The callback runs even when nothing is animated, because BaseUI::Close relies on it to
    // finish closing.
    if (callback) callback();
    return;
  }
  engine::Tweens::Kill(this);
  engine::Tweens::Kill(gameObject());
  auto* group = canvasGroup;
  group->alpha = 1.f;
  engine::Tweens::Float(this, 1.f, 0.f, 0.2f, [group](float a) { group->alpha = a; }).SetEase(engine::Ease::Linear).SetUpdate(true);
  objContentRect->localScale = glm::vec3(1.f);
  // The callback hangs on the scale, which takes 0.3 s against 0.2 s for the fade, so the panel is
  // done with both.
  engine::Tweens::Scale(objContentRect, glm::vec3(0.f), 0.3f).SetEase(*closeEase).SetUpdate(true).OnComplete(std::move(callback));
}

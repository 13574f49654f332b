#pragma once
// The animated content panel of a screen: grows in with an overshoot when shown and pulls
// back out when closed, on unscaled time so a paused battle still animates it.
#include <functional>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Easing.h"
#include "engine/ui/Canvas.h"

class AnimationPopupUI : public engine::Component {
 public:
  // Empty means none: that animation is off.
  std::optional<engine::Ease> openEase = engine::Ease::OutBack;
  std::optional<engine::Ease> closeEase = engine::Ease::InBack;
  engine::Transform* objContentRect = nullptr;
  engine::ui::CanvasGroup* canvasGroup = nullptr;

  // Fields: "openEase", "closeEase" (curve names such as "OutBack", or "none").
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;

  void PlayAnimationOpen();
  void PlayAnimationClose(std::function<void()> callback);
};

#pragma once
// A button that shrinks while held and grows back when released, so it feels pressable.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

class AnimatedButton : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
 public:
  bool isDecrease = false, isNormalize = false;
  engine::Transform* rectTransform = nullptr;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnPointerDown(const engine::ui::PointerEventData& e) override;
  void OnPointerUp(const engine::ui::PointerEventData& e) override;
  void OnHighlight() {}
};

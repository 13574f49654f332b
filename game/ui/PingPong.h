#pragma once
// Attention pulses: a breathing alpha and a breathing scale (interface time, so they keep
// moving over a paused battle).
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

class PingPongAlpha : public engine::Component {
 public:
  float alphaMin = 0.4f, alphaMax = 1.f, flashSpeed = 1.f;
  bool isFlashingToMin = true;
  float alpha = 1.f;
  engine::ui::CanvasGroup* canvasGroup = nullptr;
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Update() override;
};

class PingPongScale : public engine::Component {
 public:
  bool isAutoAnimating = false, isLoop = false;
  float scaleSpeed = 3.f, scaleRate = 1.3f;
  engine::Transform* rectTransform = nullptr;
  bool isIncrease = false, isNormalize = false;
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Update() override;
  void PlayAnimation(bool loop);
  void Normalize();
};

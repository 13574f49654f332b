#pragma once
// On the hero's animated model: receives the clips' events and passes them to the hero and
// the camera ("OnAttack", "OnShake" with a CameraShakeType integer, "OnAnimDone").
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Hero;

class HeroAnimTriggerEvent : public engine::Component {
 public:
  engine::Ref<Hero> _hero;
  bool isInit = false;

  void Awake() override;
  void OnEnable() override;
  void OnAttack();
  void OnShake(int shake);
  void OnAnimDone();
};

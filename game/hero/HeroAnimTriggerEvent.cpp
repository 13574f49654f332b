/*
 * Forwards the clips' named events to the hero and the camera: Awake binds the names, and OnEnable
 * looks up the hero once, before the handlers can pass anything on.
 */
#include "game/hero/HeroAnimTriggerEvent.h"

#include "engine/scene/GameObject.h"
#include "game/battle/CameraController.h"
#include "game/hero/Hero.h"

void HeroAnimTriggerEvent::Awake() {
  BindMessage("OnAttack", [this](const engine::MessageArg&) { OnAttack(); });
  BindMessage("OnShake", [this](const engine::MessageArg& a) { OnShake(a.i); });
  BindMessage("OnAnimDone", [this](const engine::MessageArg&) { OnAnimDone(); });
}

void HeroAnimTriggerEvent::OnEnable() {
  if (isInit) return;
  // The hero sits on the model's root; the nearest one up the tree is that root.
  _hero = gameObject()->GetComponentInParent<Hero>();
  isInit = true;
}

void HeroAnimTriggerEvent::OnAttack() {
  if (_hero) _hero->OnAttack();
}

// The clip's integer is cast directly, so it must be a valid CameraShakeType value.
void HeroAnimTriggerEvent::OnShake(int shake) {
  if (CameraController* cam = CameraController::instance.get()) cam->AddShake(static_cast<CameraShakeType>(shake));
}

void HeroAnimTriggerEvent::OnAnimDone() {
  if (_hero) _hero->OnAnimDone();
}

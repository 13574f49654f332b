#pragma once
// A homing projectile: moves straight at the hero every frame while its visible facing lags
// behind at rotateSpeed. It gives up once it comes within minDistanceCancel (armed only after
// it has been farther than twice that), then coasts along its facing for timeHideAfterCancel
// seconds and switches itself off. It keeps the height it was launched at.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class BoxTriggerMonsterAttack;
class Hero;

class MonsterBulletFollow : public engine::Component {
 public:
  engine::Ref<Hero> hero;
  float rotateSpeed = 180.f;
  float minDistanceCancel = 0.f;
  float timeHideAfterCancel = 1.f;
  float speed = 0.f;
  glm::vec3 direction{0.f, 0.f, 1.f};
  float timeHide = 0.f;
  bool allowCancel = false;
  engine::Ref<BoxTriggerMonsterAttack> triggerAttack;

  // Prefab fields: "rotateSpeed", "minDistanceCancel", "timeHideAfterCancel", "speed",
  // "triggerAttack" (object path; default: the volume on this object or its children).
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

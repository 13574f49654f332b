#pragma once
// A straight projectile: flies along direction at speed (0 = stands still). It never switches
// itself off; its template carries an AutoHideObject for that.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class BoxTriggerMonsterAttack;

class MonsterBullet : public engine::Component {
 public:
  float speed = 0.f;
  glm::vec3 direction{0.f, 0.f, 1.f};
  engine::Ref<BoxTriggerMonsterAttack> triggerAttack;

  // Prefab fields: "speed", "triggerAttack" (object path; default: the volume on this object
  // or its children).
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Update() override;
};

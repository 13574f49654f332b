#pragma once
// The enemy unit's strike volume: on for 0.1 s each time it is shown; the hero entering it
// gets the unit operation Hp with the enemy's damage (which the hero does not use).
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class EnemyController;

class BoxTriggerEnemyAttack : public engine::Component {
 public:
  engine::Ref<EnemyController> enemyController;
  bool isInit = false;

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider* other) override;
};

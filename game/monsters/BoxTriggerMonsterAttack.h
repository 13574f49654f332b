#pragma once
// A damage volume of a monster (damage box, projectile, lightning bolt). Hits the hero when
// its "Player" collider enters and, with attackByTime, again every timeAttack seconds while
// the hero stays inside. The owner sets the damage before switching the volume on.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Hero;

class BoxTriggerMonsterAttack : public engine::Component {
 public:
  bool attackByTime = false;
  float timeAttack = 1.f;
  float damage = 0.f;
  engine::RoutineHandle ieWaitAttack = 0;
  engine::Ref<Hero> hero;

  // Prefab fields: "attackByTime", "timeAttack".
  void ReadFields(const engine::Fields& f) override;
  void SetDamage(float value) { damage = value; }
  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnDisable() override;
  void StopAttack();

 private:
  engine::Routine RepeatAttack();
};

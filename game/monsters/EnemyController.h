#pragma once
// A state-machine enemy unit: idles, walks to a point near the hero (or wanders), stops at
// obstacles, turns and strikes with a timed volume. Not part of the battle: the spawner makes
// MonsterBase monsters only; this acts only when an object carrying it is put in a scene.
#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "game/battle/BattleContext.h"
#include "game/hero/BaseUnit.h"

class EnemyStateController;

class EnemyController : public BaseUnit {
 public:
  engine::Ref<EnemyStateController> enemyStateController;
  BattleContext battle;  // whose hero it chases; set by whoever places the unit
  engine::Ref<engine::GameObject> pointForward;  // not read by the logic
  engine::Ref<engine::GameObject> objZoneAttack;
  engine::Ref<engine::GameObject> objTriggerAttack;
  bool isActiveAttackTarget = false;
  float speed = 1.f;
  float speedTurn = 3.f;
  float rangerAttack = 1.f;
  float timeCastAttack = 1.f;
  float damage = 2.f;
  float distanceRandomMove = 5.f;
  float distanceMaxMoveToPlayer = 3.f;

  // Prefab fields: BaseUnit's, "pointForward", "objZoneAttack", "objTriggerAttack" (paths),
  // and the settings above by name.
  void ReadFields(const engine::Fields& f) override;
  void Start() override;
  void Update() override;
  void Init() override;
  void Active() override;

  // Where the hero stands; falls back to the enemy's own position when there is none.
  glm::vec3 HeroPosition() const;
  float HeroYaw() const;
  bool HasHero() const;
};

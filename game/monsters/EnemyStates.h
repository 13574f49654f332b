#pragma once
// The enemy unit's machine and its three states: idle, move to a target point, attack.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/StateControllerFsm.h"
#include "engine/scene/StateFsm.h"

class EnemyController;
class EnemyMoveToTargetState;
class EnemyAttackState;
class EnemyIdleState;

class EnemyStateController : public engine::StateControllerFsm {
 public:
  engine::Ref<EnemyController> enemyController;
  engine::Ref<EnemyMoveToTargetState> moveTargetState;
  engine::Ref<EnemyAttackState> attackState;
  engine::Ref<EnemyIdleState> idleState;
  glm::vec3 tempVector3{0.f};

  void Init(EnemyController* controller);
  void Init() override;
  void UpdateState() override;
  // Fixed steps of the enemy are not part of its logic; calling one is a programming error.
  void FixUpdateState() override;
  // The next point to walk to: near the hero, or a random point around the enemy that stops
  // short of arena walls.
  glm::vec3 GetTargetNext();
};

class EnemyStateAbs : public engine::StateFsm {
 public:
  engine::Ref<EnemyStateController> enemyStateController;
  engine::Ref<EnemyController> enemyController;

  void Init(engine::StateControllerFsm* stateController) override;
  void StartState() override { isStartState = true; }
  void EndState() override;
  void UpdateState() override {}
  void FixUpdateState() override;
  virtual void DecisionNextState() {}
};

class EnemyIdleState : public EnemyStateAbs {
 public:
  float timeIdle = 2.f;
  float timeDistanceRandom = 1.f;

  void StartState() override;
  // The idle wait ends here: walk to the next target.
  void DecisionNextState() override;
};

class EnemyMoveToTargetState : public EnemyStateAbs {
 public:
  glm::vec3 posTarget{0.f};
  glm::quat lookRotation{1.f, 0.f, 0.f, 0.f};
  float timeCheckObstacle = 0.2f;
  float timeCount = 0.f;
  engine::RaycastHit hit;
  bool isCollsion = false;
  glm::vec3 direction{0.f};
  bool isMove = false;
  bool isAttackPlayer = false;

  void StartState() override;
  void UpdateState() override;
  void CheckObstacle();
};

class EnemyAttackState : public EnemyStateAbs {
 public:
  float timeEndAttack = 0.1f;
  bool isRotation = false;
  float angleTarget = 0.f;
  float angleCurrent = 0.f;
  float speed = 1.f;  // degrees per frame
  glm::vec3 vector3Angle{0.f};

  void StartState() override;
  void UpdateState() override;
  void EndAttack();
};

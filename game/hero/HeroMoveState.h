#pragma once
// The hero's move state: a swipe rolls the hero around its target (left / right), steps
// toward or away from it (up / down), and a tap out of reach dashes toward it. Each step's end
// point is fixed when it begins; the hero travels there in a straight line at the speed that
// makes the step last its duration. A ray ahead stops it in front of monsters and walls (at
// its own target's body only once the hero is in reach).
#include <glm/glm.hpp>

#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "game/hero/HeroStateAbs.h"
#include "game/hero/PlayerDirection.h"

class BattleTarget;

class HeroMoveState : public HeroStateAbs {
 public:
  float circlePart = 7.f;
  float radiusCircleRate = 3.f;
  float distanceMoveVertical = 2.f;
  float distanceDashMax = 3.f;
  float timeMoveToTarget = 0.3f;
  float timeMoveDash = 0.3f;
  float timeAutoOutMove = 0.5f;
  engine::Ref<BattleTarget> monsterTarget;
  glm::vec2 posCurrentVector2{0.f}, posTargetVector2{0.f};
  glm::vec3 posNext{0.f};
  glm::vec3 tempVector3{0.f};
  glm::vec2 tempVector2{0.f};
  float speedCircleDefault = 1.f;
  float speedUpdate = 0.f;
  PlayerDirection playerDirectionCurrent = PlayerDirection::NONE;
  bool isDoingMoveToTarget = false;
  float timeCheck = 0.04f;
  int countCheck = 0;
  glm::vec3 direction{0.f};
  bool isCollsion = false;
  engine::RaycastHit hit;
  bool isMove = false;
  float speedCirleMin = 0.f, speedCirleMax = 0.f;

  void Init(engine::StateControllerFsm* stateController) override;
  void StartState() override;
  void EndState() override;
  void UpdateState() override;
  void FixUpdateState() override {}

  void GetMoveNextInQueue();
  void GetTargetPosTarget(PlayerDirection direction, const glm::vec3& posPivot, const glm::vec3& posTarget);
  glm::vec3 FixPosTarget(const glm::vec3& posPivot, const glm::vec3& posTarget) const;
  // False when the dash became an attack (already in reach).
  bool GetTargetDash(const glm::vec3& posPivot, const glm::vec3& posTarget);
  void CheckObstacle();
  void CheckTargetAvailable();
  void UpdateMove();
  void ShowFxMove(PlayerDirection direction);
  void AutoOutMove();

  // The engine's move-towards rule: from c toward t by delta (negative: away).
  static glm::vec3 MoveTowards(const glm::vec3& c, const glm::vec3& t, float delta);

 private:
  glm::vec3 PivotPosition() const;
  void ResetRig();
};

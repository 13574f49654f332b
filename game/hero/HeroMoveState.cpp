#include "game/hero/HeroMoveState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/DetMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "game/audio/SoundController.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroAttackState.h"
#include "game/hero/HeroStateController.h"
#include "game/battle/BattleTarget.h"

using engine::Tweens;

namespace {
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr int kTutAttack = 0;  // TutEnum::TUT_ATTACK
constexpr int kTutMove = 1;    // TutEnum::TUT_MOVE
constexpr float kObstacleRayHeight = 0.4f;
}  // namespace

glm::vec3 HeroMoveState::MoveTowards(const glm::vec3& c, const glm::vec3& t, float delta) {
  glm::vec3 d = t - c;
  float len = glm::length(d);
  if (len == 0.f || (delta >= 0.f && len <= delta)) return t;
  return c + d / len * delta;
}

void HeroMoveState::Init(engine::StateControllerFsm* stateController) {
  HeroStateAbs::Init(stateController);
  const HeroDataInGame& d = *hero->data;
  circlePart = d.circlePartDefault;
  radiusCircleRate = d.radiusCircleRateDefault;
  distanceMoveVertical = d.verticalRange;
  distanceDashMax = d.dashRange;
  timeMoveDash = d.timeDash;
  timeMoveToTarget = d.timeRoll;
  speedCircleDefault = kTwoPi / circlePart;
  speedCirleMax = kTwoPi / d.minStepMoveCircle;
  speedCirleMin = kTwoPi / d.maxStepMoveCircle;
}

glm::vec3 HeroMoveState::PivotPosition() const {
  if (BattleTarget* t = hero->monsterTarget.get()) return t->transform()->position();
  if (BattleTarget* t = monsterTarget.get()) return t->transform()->position();
  return hero->transform()->position();
}

void HeroMoveState::ResetRig() {
  if (hero && hero->transRig) hero->transRig->transform()->localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
}

void HeroMoveState::StartState() {
  Tweens::Kill(this);
  isStartState = true;
  CheckTargetAvailable();
  monsterTarget = hero->monsterTarget;
  isDoingMoveToTarget = false;
  isMove = true;
  timeAutoOutMove = std::max(timeMoveToTarget, timeMoveDash) + 0.1f;
}

void HeroMoveState::EndState() {
  isStartState = false;
  ResetRig();
  Tweens::Kill(this);
}

void HeroMoveState::UpdateState() {
  if (!isInit || !isStartState || !monsterTarget) return;
  if (!heroStateController->queueDirection.empty()) GetMoveNextInQueue();
  // The step may have handed over to another state (a dash already in reach).
  if (!isStartState) return;
  CheckObstacle();
  UpdateMove();
}

void HeroMoveState::CheckTargetAvailable() {
  if (!hero->monsterTarget) hero->FindMonsterTarget();
  if (!hero->monsterTarget) heroStateController->TransitionToState(heroStateController->idleState.get());
}

void HeroMoveState::GetMoveNextInQueue() {
  if (isDoingMoveToTarget) return;
  HeroStateController& machine = *heroStateController;
  if (machine.queueDirection.empty()) {
    machine.TransitionToState(machine.idleState.get());
    return;
  }
  playerDirectionCurrent = machine.queueDirection.front();
  machine.queueDirection.pop_front();
  BattleFlow& battle = *hero->battle.flow;
  if (hero->TutorialDrops(playerDirectionCurrent)) {
    machine.TransitionToState(machine.idleState.get());
    return;
  }
  countCheck = 0;
  const glm::vec3 heroPos = hero->transform()->position();
  int tut;
  if (playerDirectionCurrent == PlayerDirection::DASH) {
    if (!GetTargetDash(PivotPosition(), heroPos)) return;
    speedUpdate = glm::distance(posNext, heroPos) / timeMoveDash;
    hero->PlayerAnimDash(timeMoveDash);
    tut = kTutAttack;
  } else {
    GetTargetPosTarget(playerDirectionCurrent, PivotPosition(), heroPos);
    speedUpdate = glm::distance(posNext, heroPos) / timeMoveToTarget;
    hero->PlayerAnimMove(playerDirectionCurrent, timeMoveToTarget);
    tut = kTutMove;
  }
  battle.DoneTutIndex(tut);
  ShowFxMove(playerDirectionCurrent);
  Tweens::Kill(this);
  Tweens::DelayedCall(this, timeAutoOutMove, [this] { AutoOutMove(); });
  isMove = true;
  isDoingMoveToTarget = true;
  CheckTargetAvailable();
  if (isStartState) CheckObstacle();
  battle.DoneTutStartGame();
}

void HeroMoveState::GetTargetPosTarget(PlayerDirection dir, const glm::vec3& pivot, const glm::vec3& heroPos) {
  float d = glm::length(glm::vec2(heroPos.x - pivot.x, heroPos.z - pivot.z));
  posNext = heroPos;
  if (dir == PlayerDirection::LEFT || dir == PlayerDirection::RIGHT) {
    glm::vec2 v(heroPos.x - pivot.x, heroPos.z - pivot.z);
    float theta = 0.f;
    float len = glm::length(v);
    if (len * 1.f >= 1e-15f) {
      float c = std::clamp(v.x / len, -1.f, 1.f);
      theta = engine::detmath::Acos(c);  // unsigned angle to +x
    }
    if (v.y < 0.f) theta = -theta;
    // The step's arc is about the same length at any distance: a fixed angle at the
    // reference radius, scaled by radius / distance, within the clamps.
    float a = d > 0.f ? speedCircleDefault * radiusCircleRate / d : speedCirleMax;
    if (a < speedCirleMin) a = speedCirleMin;
    if (a > speedCirleMax) a = speedCirleMax;
    float t2 = dir == PlayerDirection::LEFT ? theta - a : theta + a;
    glm::vec3 p(pivot.x + d * engine::detmath::Cos(t2), 0.f, pivot.z + d * engine::detmath::Sin(t2));
    posNext = FixPosTarget(glm::vec3(pivot.x, 0.f, pivot.z), p);
  } else if (dir == PlayerDirection::UP) {
    posNext = MoveTowards(heroPos, glm::vec3(pivot.x, 0.f, pivot.z), distanceMoveVertical);
  } else if (dir == PlayerDirection::DOWN) {
    posNext = MoveTowards(heroPos, glm::vec3(pivot.x, 0.f, pivot.z), -distanceMoveVertical);
  }
}

glm::vec3 HeroMoveState::FixPosTarget(const glm::vec3& pivot, const glm::vec3& p) const {
  float r = hero->rangeAttackWithMonter;
  glm::vec3 d = p - pivot;
  float len = glm::length(d);
  if (len >= r) return p;
  if (len < 1e-6f) return pivot + glm::vec3(r, 0.f, 0.f);  // on the centre: any side will do
  return pivot + d / len * r;
}

bool HeroMoveState::GetTargetDash(const glm::vec3& posPivot, const glm::vec3& heroPos) {
  // Reach is a circle on the ground, as for the other steps: the hero runs on the ground, so
  // a dash aimed at a pivot above it would end short of its point and never arrive.
  const glm::vec3 pivot(posPivot.x, heroPos.y, posPivot.z);
  float d = glm::distance(heroPos, pivot);
  float r = hero->rangeAttackWithMonter;
  if (d <= r) {
    HeroStateController& machine = *heroStateController;
    machine.TransitionToState(machine.attackState.get());
    machine.attackState->AttackWithMoveState();
    return false;
  }
  posNext = MoveTowards(heroPos, pivot, d > r + distanceDashMax ? distanceDashMax : d - r + 0.1f);
  return true;
}

void HeroMoveState::CheckObstacle() {
  glm::vec3 heroPos = hero->transform()->position();
  glm::vec3 to = posNext - heroPos;
  isCollsion = false;
  if (glm::dot(to, to) < 1e-12f) return;  // no way ahead to look along
  direction = glm::normalize(to);
  float length = hero->rangeAttackWithMonter - 0.5f;
  if (length <= 0.f) return;
  // Cast at knee height: a ray along the ground itself would only graze the feet of monsters
  // and the foot of walls, and one at the hero's chest would pass over a turtle's shell.
  glm::vec3 origin = heroPos + glm::vec3(0.f, kObstacleRayHeight, 0.f);
  isCollsion = engine::Physics::Raycast(origin, direction, length, hit);
  if (isCollsion && (hit.tag == "Enemy" || hit.tag == "Map")) {
    // The ray is longer than the gap a stout monster leaves at the border of reach: its body
    // meets the ray while the hero still stands a little outside reach. Stopping there would
    // leave a dash or an up step at its own target where it began, tap after tap. So a step
    // toward its target goes on through that gap (its end point lies outside the body, and the
    // character collider keeps the hero out of it); within reach a dash strikes and an up
    // step stops. Other monsters and walls stop any step.
    BattleTarget* target = hero->monsterTarget.get();
    HeroStateController& machine = *heroStateController;
    const bool towardTarget =
        isDoingMoveToTarget && (playerDirectionCurrent == PlayerDirection::DASH || playerDirectionCurrent == PlayerDirection::UP);
    if (towardTarget && target && hit.gameObject() == target->gameObject()) {
      if (!machine.IsAbleAttack()) return;
      if (playerDirectionCurrent == PlayerDirection::DASH) {
        isDoingMoveToTarget = false;
        isMove = false;
        machine.TransitionToState(machine.attackState.get());
        machine.attackState->AttackWithMoveState();
        return;
      }
    }
    isDoingMoveToTarget = false;
    isMove = false;
    heroStateController->TransitionToState(heroStateController->idleState.get());
  }
}

void HeroMoveState::UpdateMove() {
  if (!isMove || !isStartState) return;
  engine::Transform* t = hero->transform();
  glm::vec3 heroPos = t->position();
  float d = glm::distance(heroPos, posNext);
  float s = speedUpdate * engine::Time::deltaTime;
  HeroStateController& machine = *heroStateController;
  if (d <= s) {
    t->SetPosition(posNext);
    if (playerDirectionCurrent == PlayerDirection::DASH && machine.IsAbleAttack()) {
      machine.TransitionToState(machine.attackState.get());
      machine.attackState->AttackWithMoveState();
      return;
    }
    isDoingMoveToTarget = false;
    if (BattleTarget* m = monsterTarget.get()) hero->FacePoint(m->transform()->position());
    ResetRig();
    GetMoveNextInQueue();
    return;
  }
  glm::vec3 step = (posNext - heroPos) / d * s;
  if (hero->charactor) hero->charactor->Move(step);
  else t->SetPosition(heroPos + step);
  if (BattleTarget* m = hero->monsterTarget.get()) hero->FacePoint(m->transform()->position());
  glm::vec3 p = t->position();
  t->SetPosition(glm::vec3(p.x, 0.f, p.z));
  ResetRig();
}

void HeroMoveState::ShowFxMove(PlayerDirection dir) {
  auto play = [](const char* sound, const engine::Ref<engine::GameObject>& fx) {
    if (SoundController* s = SoundController::Instance()) s->PlaySound(sound);
    if (fx) {
      fx->SetActive(false);
      fx->SetActive(true);
    }
  };
  switch (dir) {
    case PlayerDirection::LEFT: play("hero_roll", hero->objFxRollLeft); break;
    case PlayerDirection::RIGHT: play("hero_roll", hero->objFxRollRight); break;
    case PlayerDirection::UP: play("hero_roll", hero->objFxRollUp); break;
    case PlayerDirection::DOWN: play("hero_roll", hero->objFxRollDown); break;
    case PlayerDirection::DASH: play("hero_dash", hero->objFxDash); break;
    default: break;
  }
}

void HeroMoveState::AutoOutMove() {
  heroStateController->TransitionToState(heroStateController->idleState.get());
}

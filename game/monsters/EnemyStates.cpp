/*
 * Drives an enemy through a loop of waiting, walking to a point and, when a probe meets the hero,
 * turning and striking. The controller component adds the three states to its own object, hands
 * each a reference to itself and forwards updates to the current one. Idle picks the next point
 * and writes it into the move state; the move state then chooses between attack and idle, and
 * attack goes back to idle. Timed steps run as delayed actions owned by the state that started
 * them.
 */
#include "game/monsters/EnemyStates.h"

#include <cmath>
#include <stdexcept>

#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/math/DetRotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/Extensions.h"
#include "game/core/GameConfig.h"
#include "game/monsters/EnemyController.h"
#include "game/monsters/MonsterMath.h"

namespace {
// Probes start half a unit above the ground so they meet units' capsules, not their rims.
constexpr float kProbeHeight = 0.5f;
const char* const kTagPlayer = "Player";
const char* const kTagEnemy = "Enemy";
const char* const kTagMap = "Map";

// Handles a single turn only: 270 becomes -90, while values below -180 pass through unchanged.
float Wrap180(float a) { return a > 180.f ? a - 360.f : a; }
}  // namespace

// ---- machine ----

void EnemyStateController::Init(EnemyController* controller) {
  // Must be stored before the states are created, because each state's Init copies this reference
  // from the machine.
  enemyController = controller;
  Init();
}

void EnemyStateController::Init() {
  engine::GameObject* go = gameObject();
  moveTargetState = go->AddComponent<EnemyMoveToTargetState>();
  attackState = go->AddComponent<EnemyAttackState>();
  idleState = go->AddComponent<EnemyIdleState>();
  // All three states are initialised before the first transition, since idle can lead to the move
  // state and that one to attack.
  moveTargetState->Init(this);
  attackState->Init(this);
  idleState->Init(this);
  isInit = true;
  TransitionToState(idleState.get());
}

void EnemyStateController::UpdateState() {
  if (engine::StateFsm* s = currentState.get()) s->UpdateState();
}

void EnemyStateController::FixUpdateState() {
  throw std::logic_error("EnemyStateController has no fixed-step logic");
}

glm::vec3 EnemyStateController::GetTargetNext() {
  EnemyController* e = enemyController.get();
  const glm::vec3 me = e->transform()->position();
  // With the flag set the enemy closes in on the hero; otherwise it wanders around its own
  // position.
  if (e->isActiveAttackTarget) {
    const glm::vec3 hero = e->HeroPosition();
    glm::vec3 p = hero;
    const glm::vec3 toHero = hero - me;
    const float dist = glm::length(toHero);
    const float d = dist - e->rangerAttack;
    // Aims for a spot rangerAttack away from the hero, but covers at most distanceMaxMoveToPlayer
    // at once. With the defaults 1 and 3, a hero 10 away gives a 3 unit walk and one 3 away gives
    // 2. At 0.5 away d is -0.5, so the point lies half a unit behind the enemy.
    if (std::abs(d) > 0.1f && dist > 1e-6f) p = me + (toHero / dist) * std::min(d, e->distanceMaxMoveToPlayer);
    tempVector3 = p;
    return p;
  }
  const float r = e->distanceRandomMove;
  // z drawn before x (one draw per statement: see engine::Random::insideUnitSphere).
  const float dz = engine::Random::Range(-r, r);
  const float dx = engine::Random::Range(-r, r);
  glm::vec3 p = me + glm::vec3(dx, 0.f, dz);
  const glm::vec3 to = p - me;
  const float dist = glm::length(to);
  engine::RaycastHit hit;
  if (dist > 1e-6f && engine::Physics::Raycast(me + glm::vec3(0.f, kProbeHeight, 0.f), to, dist, hit) &&
      hit.tag == kTagMap) {
    if (GameConfig::isEnableLog) engine::log::Info("Collision Map");
    // Stops rangerAttack short of the wall: a hit at 4 with range 1 gives a 3 unit walk, and a hit
    // nearer than the range leaves the enemy where it is.
    const float stop = std::max(0.f, hit.distance - e->rangerAttack);
    p = me + (to / dist) * stop;
  }
  tempVector3 = p;
  return p;
}

// ---- common ----

void EnemyStateAbs::Init(engine::StateControllerFsm* stateController) {
  enemyStateController = dynamic_cast<EnemyStateController*>(stateController);
  if (enemyStateController) enemyController = enemyStateController->enemyController;
  isInit = true;
}

void EnemyStateAbs::EndState() {
  // The idle callback and the move and attack updates all test this flag, so clearing it keeps an
  // ended state from acting.
  isStartState = false;
  StopAllCoroutines();
}

void EnemyStateAbs::FixUpdateState() { throw std::logic_error("enemy states have no fixed-step logic"); }

// ---- idle ----

void EnemyIdleState::StartState() {
  isStartState = true;
  if (enemyController) enemyController->PlayerAnimTrigger("Idle");
  // The default fields give a wait between 1 and 3.
  const float wait = engine::Random::Range(timeIdle - timeDistanceRandom, timeIdle + timeDistanceRandom);
  Extensions::StartDelayAction(this, wait, [this] {
    if (isStartState) DecisionNextState();
  });
}

void EnemyIdleState::DecisionNextState() {
  EnemyStateController* m = enemyStateController.get();
  if (!m || !m->moveTargetState) return;
  // Set before the transition because the move state's StartState derives its facing from
  // posTarget.
  m->moveTargetState->posTarget = m->GetTargetNext();
  m->TransitionToState(m->moveTargetState.get());
}

// ---- move to target ----

void EnemyMoveToTargetState::StartState() {
  isStartState = true;
  const glm::vec3 me = enemyController->transform()->position();
  glm::vec3 d = posTarget - me;
  // A target at the enemy's own position has no direction to normalise, so the present rotation is
  // kept.
  lookRotation = glm::length(d) > 1e-6f ? monster_math::LookRotation(glm::normalize(d)) : transform()->rotation();
  timeCount = timeCheckObstacle;
  isMove = true;
  isAttackPlayer = false;
}

void EnemyMoveToTargetState::UpdateState() {
  if (!isStartState) return;
  const float dt = engine::Time::deltaTime;
  auto* t = transform();
  // The cap at 1 keeps a long frame from turning past lookRotation.
  t->SetRotation(engine::detmath::Slerp(t->rotation(), lookRotation, std::min(1.f, dt * enemyController->speedTurn)));
  if (isMove) {
    auto* et = enemyController->transform();
    const glm::vec3 me = et->position();
    const glm::vec3 to = posTarget - me;
    const float dist = glm::length(to);
    const float step = enemyController->speed * dt;
    // Lands exactly on the target when less than one step remains, so the walk can't overshoot and
    // swing back.
    et->SetPosition(dist <= step || dist < 1e-6f ? posTarget : me + to / dist * step);
    if (glm::distance(et->position(), posTarget) < 0.1f) isMove = false;
    // The exact comparison works because the timer is reset by assigning this same value. The
    // first frame therefore probes, and at a frame time of 0.0625 every fourth frame does.
    if (timeCount == timeCheckObstacle) CheckObstacle();
    timeCount -= dt;
    if (timeCount <= 0.f) timeCount = timeCheckObstacle;
  }
  // Tested afresh instead of as an else, so arriving or meeting an obstacle leaves the state in
  // the same frame.
  if (!isMove) {
    EnemyStateController* m = enemyStateController.get();
    if (isAttackPlayer)
      m->TransitionToState(m->attackState.get());
    else
      m->TransitionToState(m->idleState.get());
  }
}

void EnemyMoveToTargetState::CheckObstacle() {
  const glm::vec3 me = enemyController->transform()->position();
  const glm::vec3 to = posTarget - me;
  direction = glm::length(to) > 1e-6f ? glm::normalize(to) : enemyController->transform()->forward();
  // The probe is as long as the attack range, so meeting the hero also means he is within reach.
  // Hits with other tags than the three below don't stop the walk.
  isCollsion = engine::Physics::Raycast(me + glm::vec3(0.f, kProbeHeight, 0.f), direction, enemyController->rangerAttack, hit);
  if (!isCollsion) return;
  if (hit.tag == kTagPlayer) {
    isMove = false;
    isAttackPlayer = true;
  } else if (hit.tag == kTagEnemy || hit.tag == kTagMap) {
    isMove = false;
    isAttackPlayer = false;
  }
}

// ---- attack ----

void EnemyAttackState::StartState() {
  isStartState = true;
  // Turns to the opposite of the hero's yaw, brought into -180 to 180: a yaw of 100 gives 280 and
  // then -80.
  float target = enemyController->HeroYaw() + 180.f;
  if (target > 360.f) target -= 360.f;
  if (target > 180.f) target -= 360.f;
  angleTarget = target;
  vector3Angle = enemyController->transform()->eulerAngles();
  const float raw = vector3Angle.y;
  float cur = raw;
  if (cur > 360.f) cur -= 360.f;
  angleCurrent = Wrap180(cur);
  speed = std::max(0.1f, engine::Time::deltaTime * std::abs(angleTarget - raw) * 2.f);
  if (angleTarget < angleCurrent) speed = -speed;
  isRotation = true;
}

void EnemyAttackState::UpdateState() {
  if (!isStartState || !isRotation) return;
  angleCurrent += speed;
  vector3Angle.y = angleCurrent;
  enemyController->transform()->SetEulerAngles(vector3Angle);
  // The window reaches two steps to either side, so a fixed step can't jump across it. The angle
  // isn't snapped to the target afterwards.
  if (std::abs(angleCurrent - angleTarget) < 2.f * std::abs(speed)) {
    isRotation = false;
    if (enemyController->objZoneAttack) enemyController->objZoneAttack->SetActive(true);
    // The zone shows for timeCastAttack before the trigger goes live; EndAttack switches both off
    // after timeEndAttack.
    Extensions::StartDelayAction(this, enemyController->timeCastAttack, [this] {
      if (enemyController->objTriggerAttack) enemyController->objTriggerAttack->SetActive(true);
      EndAttack();
    });
  }
}

void EnemyAttackState::EndAttack() {
  Extensions::StartDelayAction(this, timeEndAttack, [this] {
    if (enemyController->objTriggerAttack) enemyController->objTriggerAttack->SetActive(false);
    if (enemyController->objZoneAttack) enemyController->objZoneAttack->SetActive(false);
    EnemyStateController* m = enemyStateController.get();
    m->TransitionToState(m->idleState.get());
  });
}

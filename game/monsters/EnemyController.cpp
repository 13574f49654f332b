/*
 * Sets up an enemy unit from its prefab fields and drives it through a state machine. Start adds
 * the machine and then readies the strike zone; Update steps the machine once it is initialised.
 * The hero queries look the hero up again on each call, so they follow its presence, and they need
 * battle.heroes to be set.
 */
#include "game/monsters/EnemyController.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Prefab.h"
#include "game/hero/Hero.h"
#include "game/monsters/EnemyStates.h"
#include "game/monsters/MonsterMath.h"

void EnemyController::ReadFields(const engine::Fields& f) {
  BaseUnit::ReadFields(f);
  pointForward = f.Object("pointForward");
  objZoneAttack = f.Object("objZoneAttack");
  objTriggerAttack = f.Object("objTriggerAttack");
  isActiveAttackTarget = f.Bool("isActiveAttackTarget", isActiveAttackTarget);
  speed = f.Float("speed", speed);
  speedTurn = f.Float("speedTurn", speedTurn);
  rangerAttack = f.Float("rangerAttack", rangerAttack);
  timeCastAttack = f.Float("timeCastAttack", timeCastAttack);
  damage = f.Float("damage", damage);
  distanceRandomMove = f.Float("distanceRandomMove", distanceRandomMove);
  distanceMaxMoveToPlayer = f.Float("distanceMaxMoveToPlayer", distanceMaxMoveToPlayer);
}

void EnemyController::Start() {
  Init();
  Active();
}

void EnemyController::Init() {
  if (objZoneAttack) objZoneAttack->SetActive(false);
  auto* machine = gameObject()->AddComponent<EnemyStateController>();
  enemyStateController = machine;
  machine->Init(this);
}

// The zone stays hidden while its box is enabled, so showing the object is enough to bring the box
// into play.
void EnemyController::Active() {
  BaseUnit::Active();
  if (!objZoneAttack) return;
  objZoneAttack->SetActive(false);
  if (auto* box = objZoneAttack->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

void EnemyController::Update() {
  if (enemyStateController && enemyStateController->isInit) enemyStateController->UpdateState();
}

bool EnemyController::HasHero() const { return battle.heroes->TheHero() != nullptr; }

// Without a hero this gives the enemy's own position, so a distance measured to it is 0; HasHero
// tells the two cases apart.
glm::vec3 EnemyController::HeroPosition() const {
  Hero* h = battle.heroes->TheHero();
  return h ? h->transform()->position() : transform()->position();
}

float EnemyController::HeroYaw() const {
  Hero* h = battle.heroes->TheHero();
  return h ? h->transform()->eulerAngles().y : 0.f;
}

#include "game/monsters/BoxTriggerMonsterAttack.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/hero/Hero.h"

namespace {
const char* const kTagPlayer = "Player";
}

void BoxTriggerMonsterAttack::ReadFields(const engine::Fields& f) {
  attackByTime = f.Bool("attackByTime", attackByTime);
  timeAttack = f.Float("timeAttack", timeAttack);
}

// Only the hero's colliders concern the volume: it is never paired with the monsters
// around it, which in a crowd would be most pairs of the world.
void BoxTriggerMonsterAttack::Awake() {
  for (auto* c : gameObject()->GetComponents<engine::Collider>()) c->SetContactTags({kTagPlayer});
}

void BoxTriggerMonsterAttack::OnTriggerEnter(engine::Collider* other) {
  if (!other || other->tag() != kTagPlayer) return;
  Hero* h = other->gameObject()->GetComponentInParent<Hero>();
  if (!h) return;
  hero = h;
  h->Attacked(damage);
  if (attackByTime && ieWaitAttack == 0) ieWaitAttack = StartCoroutine(RepeatAttack());
}

engine::Routine BoxTriggerMonsterAttack::RepeatAttack() {
  for (;;) {
    // A zero interval would hit every frame; keep it at least one physics step.
    co_await engine::WaitForSeconds(timeAttack > 0.f ? timeAttack : 0.02f);
    if (hero) hero->Attacked(damage);
  }
}

void BoxTriggerMonsterAttack::OnTriggerExit(engine::Collider* other) {
  if (!other || other->tag() != kTagPlayer) return;
  StopAttack();
}

void BoxTriggerMonsterAttack::OnDisable() { StopAttack(); }

void BoxTriggerMonsterAttack::StopAttack() {
  if (!attackByTime) return;
  if (ieWaitAttack != 0) StopCoroutine(ieWaitAttack);
  ieWaitAttack = 0;
}

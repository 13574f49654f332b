#include "game/monsters/BoxTriggerEnemyAttack.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/Extensions.h"
#include "game/hero/BaseUnit.h"
#include "game/monsters/EnemyController.h"

void BoxTriggerEnemyAttack::OnEnable() {
  if (!isInit) {
    enemyController = transform()->root()->gameObject()->GetComponent<EnemyController>();
    isInit = true;
  }
  Extensions::StartDelayAction(this, 0.1f, [this] { gameObject()->SetActive(false); });
}

// Only the hero's colliders concern the volume: it is never paired with the monsters
// around it, which in a crowd would be most pairs of the world.
void BoxTriggerEnemyAttack::Awake() {
  for (auto* c : gameObject()->GetComponents<engine::Collider>()) c->SetContactTags({"Player"});
}

void BoxTriggerEnemyAttack::OnTriggerEnter(engine::Collider* other) {
  if (!other || other->tag() != "Player" || !enemyController) return;
  if (auto* unit = other->gameObject()->GetComponentInParent<BaseUnit>()) unit->Hp(enemyController->damage);
}

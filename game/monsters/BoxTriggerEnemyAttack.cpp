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

void BoxTriggerEnemyAttack::OnTriggerEnter(engine::Collider* other) {
  if (!other || other->tag() != "Player" || !enemyController) return;
  if (auto* unit = other->gameObject()->GetComponentInParent<BaseUnit>()) unit->Hp(enemyController->damage);
}

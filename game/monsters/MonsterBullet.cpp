/*
 * Moves its object along direction each frame while speed is positive; direction is not normalised
 * here, so its length scales the speed. Awake looks for a volume only if the prefab named none.
 */
#include "game/monsters/MonsterBullet.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"

void MonsterBullet::ReadFields(const engine::Fields& f) {
  speed = f.Float("speed", speed);
  if (f.Has("triggerAttack")) triggerAttack = f.Component<BoxTriggerMonsterAttack>("triggerAttack");
}

void MonsterBullet::Awake() {
  if (!triggerAttack) triggerAttack = gameObject()->GetComponentInChildren<BoxTriggerMonsterAttack>(true);
}

void MonsterBullet::Update() {
  if (speed > 0.f) transform()->Translate(direction * speed * engine::Time::deltaTime);
}

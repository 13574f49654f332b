/*
 * Fires one pooled straight bullet at the strike event, for the bat and the little dragon alike.
 * Both handlers return unless the monster is live and has a target, then share FireBullet, which
 * takes a copy of damage box 0, sizes it, aims it along the shooter's facing and switches it on
 * last.
 */
#include "game/monsters/MonsterBat.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterBullet.h"
#include "game/monsters/MonsterLittleDragon.h"
#include "game/monsters/ProjectilePool.h"

void MonsterBat::ReadFields(const engine::Fields& f) {
  MonsterBase::ReadFields(f);
  ySkill1 = f.Float("ySkill1", ySkill1);
}

void MonsterBat::LoadSkillArena() {
  MonsterBase::LoadSkillArena();
  Box(0)->transform()->localScale = glm::vec3(1.f);  // the template keeps its authored size
}

void MonsterBat::OnAttack() {
  if (!isLive || !heroTarget) return;
  FireBullet(false);
}

void MonsterBat::FireBullet(bool requireVolume) {
  const glm::vec3 me = transform()->position();
  // r.x is the bullet's size and r.y its speed, both multiplied by dvkc: with x 0.5, y 6 and dvkc
  // 2 the scale is 1 and the speed 12.
  const glm::vec3& r = SkillRange(0);
  const float u = _data.dvkc;
  engine::GameObject* go = ProjectilePool::Get(goBullets, Box(0), me);
  go->transform()->SetPosition(glm::vec3(me.x, ySkill1, me.z));
  go->transform()->localScale = glm::vec3(r.x * u);
  if (auto* bullet = go->GetComponent<MonsterBullet>()) {
    bullet->speed = r.y * u;
    bullet->direction = transform()->forward();
  }
  auto* volume = go->GetComponentInChildren<BoxTriggerMonsterAttack>(true);
  if (volume)
    volume->damage = atk();
  else if (requireVolume)
    throw std::runtime_error("projectile '" + go->name() + "' has no BoxTriggerMonsterAttack");
  go->SetActive(true);
}

void MonsterLittleDragon::OnAttack() {
  if (!isLive || !heroTarget) return;
  FireBullet(true);
}

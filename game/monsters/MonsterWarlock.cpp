/*
 * Stores the hero's position at each AttackHero call and later drops a pooled strike on that
 * stored spot, not on the hero's current one.
 */
#include "game/monsters/MonsterWarlock.h"

#include "engine/scene/GameObject.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/ProjectilePool.h"

void MonsterWarlock::LoadSkillArena() {
  MonsterBase::LoadSkillArena();
  Box(0)->transform()->localScale = glm::vec3(1.f);
}

void MonsterWarlock::AttackHero() {
  MonsterBase::AttackHero();
  if (!heroTarget) return;
  posAttack = HeroPosition();
  Zone(0)->transform()->SetPosition(posAttack);
}

void MonsterWarlock::OnAttack() {
  if (!isLive || !heroTarget) return;
  const glm::vec3& r = SkillRange(0);
  engine::GameObject* go = ProjectilePool::Get(goBullets, Box(0), posAttack);
  // Damage, place and scale are set on every shot, since a reused copy still has those of its last
  // use.
  if (auto* volume = go->GetComponentInChildren<BoxTriggerMonsterAttack>(true)) volume->damage = atk();
  go->transform()->SetPosition(posAttack);
  go->transform()->localScale = glm::vec3(r.x * _data.dvkc);
  go->SetActive(true);
}

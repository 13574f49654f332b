/*
 * Runs a boss that rotates through three attacks, the second a leap and the third a fan of
 * bullets. The leap is spread over the animation events: AttackHero fixes the landing point,
 * OnStartAttack lifts the body, OnAttack only raises isJustAttackSkill2, and the next
 * OnDelayAttack sees that flag and starts the flight. OnAnimDone puts the body, the flag and box 1
 * back before it picks the next skill.
 */
#include "game/monsters/MonsterBossHungryDemons.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Tween.h"
#include "game/monsters/BossSkills.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterBullet.h"
#include "game/monsters/ProjectilePool.h"

using engine::Tweens;

void MonsterBossHungryDemons::ReadFields(const engine::Fields& f) {
  MonsterBase::ReadFields(f);
  for (auto* o : f.Objects("tranTargetSkill3")) tranTargetSkill3.emplace_back(o);
  for (auto* o : f.Objects("tranZoneSkill3")) tranZoneSkill3.emplace_back(o);
  ySkill3 = f.Float("ySkill3", ySkill3);
}

void MonsterBossHungryDemons::LoadSkillArena() {
  MonsterBase::LoadSkillArena();
  const float u = _data.dvkc;
  // The landing marker lies on the ground at the hero's spot, not under the boss.
  Zone(1)->transform()->SetParent(transform()->parent());
  auto* box1 = Box(1)->transform();
  // Keeps the x size left by the base load and uses it on all three axes.
  box1->localScale = glm::vec3(box1->localScale.x);
  Zone(2)->transform()->localScale = glm::vec3(1.f);
  Box(2)->transform()->localScale = glm::vec3(1.f);  // bullet template
  const glm::vec3& r2 = SkillRange(2);
  for (auto& lane : tranZoneSkill3)
    if (lane) lane->transform()->localScale = glm::vec3(r2.x * u, 1.f, r2.z * u);
}

void MonsterBossHungryDemons::AttackHero() {
  MonsterBase::AttackHero();
  if (!heroTarget) return;
  // Taken once per attack: the leap goes to this point even if the hero has moved on, so the
  // marker and the landing agree.
  posAttack = HeroPosition();
  if (skillIndex == 1) Zone(1)->transform()->SetPosition(posAttack);
}

void MonsterBossHungryDemons::OnStartAttack() {
  if (skillIndex != 1 || !goMonster) return;
  auto* body = goMonster->transform();
  glm::vec3 up = body->localPosition;
  // Only the child body rises; the boss's own transform stays on the ground until the flight moves
  // it.
  up.y = 12.f;
  Tweens::LocalMove(body, up, 0.4f);
}

void MonsterBossHungryDemons::OnDelayAttack() {
  if (!isJustAttackSkill2) {
    MonsterBase::OnDelayAttack();
    return;
  }
  // Cleared before the flight starts, so a further OnDelayAttack in the same attack goes to the
  // base and does not start a second leap.
  isJustAttackSkill2 = false;
  const float t = SkillRange(1).y;
  SetAnimSpeed(0.f);
  // The animation is frozen for the whole flight of SkillRange(1).y seconds, and box 1 goes on
  // only at the landing, so nothing is hit by it on the way.
  Tweens::Move(transform(), posAttack, t).OnComplete([this] {
    SetAnimSpeed(1.f);
    Box(1)->SetActive(true);
  });
  if (goMonster) {
    auto* body = goMonster->transform();
    glm::vec3 down = body->localPosition;
    down.y = -0.5f;
    Tweens::LocalMove(body, down, t);
  }
}

void MonsterBossHungryDemons::OnAttack() {
  if (curState == monster_attack2) {
    if (isLive && heroTarget) isJustAttackSkill2 = true;
    return;
  }
  if (curState == monster_attack3) {
    if (!isLive || !heroTarget) return;
    const glm::vec3 me = transform()->position();
    const glm::vec3& r2 = SkillRange(2);
    const float u = _data.dvkc;
    for (auto& aim : tranTargetSkill3) {
      if (!aim) continue;
      engine::GameObject* go = ProjectilePool::Get(goSkill3Bullets, Box(2), me);
      go->transform()->SetPosition(glm::vec3(me.x, ySkill3, me.z));
      go->transform()->localScale = glm::vec3(r2.x * u);
      if (auto* bullet = go->GetComponent<MonsterBullet>()) {
        bullet->speed = r2.y * u;
        glm::vec3 d = aim->transform()->position() - me;
        // An aim point lying on the boss has no direction, and normalising a zero vector would
        // give NaN, so such a bullet flies straight ahead.
        bullet->direction = glm::length(d) > 1e-6f ? glm::normalize(d) : transform()->forward();
      }
      if (auto* volume = go->GetComponentInChildren<BoxTriggerMonsterAttack>(true)) volume->damage = atk();
      go->SetActive(true);
    }
    return;
  }
  MonsterBase::OnAttack();
}

void MonsterBossHungryDemons::OnAnimDone() {
  if (curState == monster_attack2 && goMonster) {
    // The landing left the body half a unit in the ground; stand it back up.
    auto* body = goMonster->transform();
    glm::vec3 up = body->localPosition;
    up.y = 0.f;
    Tweens::LocalMove(body, up, 0.2f);
  }
  if (IsAttackState(curState)) {
    isJustAttackSkill2 = false;
    Box(1)->SetActive(false);
    skillIndex = NextBossSkill(skillIndex);
  }
  MonsterBase::OnAnimDone();
}

/*
 * Runs a boss whose third attack is a charge along the ground. OnAttack raises isJustAttackSkill3,
 * the next OnDelayAttack turns it into a heading, a speed and the attack3_running state, and
 * FixedUpdate moves the boss for as long as that state lasts. A timer then returns to
 * monster_attack3, so the rest of the clip ends through OnAnimDone like any other attack.
 */
#include "game/monsters/MonsterBossMetalKnight.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "game/monsters/BossSkills.h"

void MonsterBossMetalKnight::ReadFields(const engine::Fields& f) {
  MonsterBase::ReadFields(f);
  tranTargetSkill3 = f.Object("tranTargetSkill3");
}

void MonsterBossMetalKnight::LoadSkillArena() {
  MonsterBase::LoadSkillArena();
  const glm::vec3& r2 = SkillRange(2);
  const float u = _data.dvkc;
  Box(2)->transform()->localScale = glm::vec3(r2.x * u);
  if (tranTargetSkill3) tranTargetSkill3->transform()->localPosition = glm::vec3(0.f, 0.f, r2.z * u);
}

void MonsterBossMetalKnight::OnAttack() {
  if (curState == monster_attack3) isJustAttackSkill3 = true;
  MonsterBase::OnAttack();
}

void MonsterBossMetalKnight::OnDelayAttack() {
  if (!isJustAttackSkill3) {
    MonsterBase::OnDelayAttack();
    return;
  }
  isJustAttackSkill3 = false;
  const glm::vec3& r2 = SkillRange(2);
  const float a = r2.y, b = r2.z;
  SetAnimSpeed(0.f);
  glm::vec3 d = tranTargetSkill3 ? tranTargetSkill3->transform()->position() - transform()->position()
                                 : transform()->forward();
  directionAttack3 = glm::length(d) > 1e-6f ? glm::normalize(d) : transform()->forward();
  // Speed that covers b * dvkc units in a seconds: a 1, b 8 and dvkc 1.5 give 12 per second, so
  // the one-second timer below carries the boss 12 units, as far as LoadSkillArena put the target
  // point.
  moveSpeedAttack3 = (1.f / a) * (b * _data.dvkc);
  curState = attack3_running;
  engine::Tweens::DelayedCall(gameObject(), 1.f, [this] {
    SetAnimSpeed(1.f);
    curState = monster_attack3;
  });
}

void MonsterBossMetalKnight::FixedUpdate() {
  if (isLive && curState == attack3_running) {
    MoveOnGround(directionAttack3 * engine::Time::deltaTime * moveSpeedAttack3);
    return;
  }
  MonsterBase::FixedUpdate();
}

void MonsterBossMetalKnight::OnAnimDone() {
  if (IsAttackState(curState)) {
    isJustAttackSkill3 = false;
    Box(2)->SetActive(false);
    skillIndex = NextBossSkill(skillIndex);
  }
  MonsterBase::OnAnimDone();
}

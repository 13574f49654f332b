/*
 * Runs a boss with a base strike, a wide wave and a chain of lightning bolts. OnAttack branches on
 * the current state: the wave is a single pooled shot, while the chain counts in skill3Count and
 * reschedules itself through CreateSkill3 until the limit is reached. Both take copies of damage
 * boxes, which is why LoadSkillArena sets boxes 1 and 2 back to unit scale after the base has
 * sized them.
 */
#include "game/monsters/MonsterBossLightingLizardWarrior.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Tween.h"
#include "game/monsters/BossSkills.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterBullet.h"
#include "game/monsters/MonsterLighting.h"
#include "game/monsters/ProjectilePool.h"

void MonsterBossLightingLizardWarrior::ReadFields(const engine::Fields& f) {
  MonsterBase::ReadFields(f);
  ySkill2 = f.Float("ySkill2", ySkill2);
  skill3MaxLighting = f.Float("skill3MaxLighting", skill3MaxLighting);
  skill3TimeNext = f.Float("skill3TimeNext", skill3TimeNext);
}

void MonsterBossLightingLizardWarrior::LoadSkillArena() {
  MonsterBase::LoadSkillArena();
  auto* box0 = Box(0)->transform();
  box0->localScale = glm::vec3(box0->localScale.x);
  Box(1)->transform()->localScale = glm::vec3(1.f);  // wave template
  Box(2)->transform()->localScale = glm::vec3(1.f);  // lightning template
}

void MonsterBossLightingLizardWarrior::OnAttack() {
  if (curState == monster_attack2) {
    if (isLive && heroTarget) CreateSkill2();
    return;
  }
  if (curState == monster_attack3) {
    if (isLive && heroTarget) {
      skill3Count = 0;
      CreateSkill3();
    }
    return;
  }
  MonsterBase::OnAttack();
}

void MonsterBossLightingLizardWarrior::CreateSkill2() {
  const glm::vec3 me = transform()->position();
  const glm::vec3& r1 = SkillRange(1);
  const float u = _data.dvkc;
  engine::GameObject* go = ProjectilePool::Get(goSkill2Bullets, Box(1), me);
  go->transform()->SetPosition(glm::vec3(me.x, ySkill2, me.z));
  // Only the width grows with the skill range. The copy also takes the boss's rotation, so that
  // this width lies across the line of flight.
  go->transform()->localScale = glm::vec3(r1.x * u, 1.f, 1.f);
  go->transform()->SetRotation(transform()->rotation());
  if (auto* bullet = go->GetComponent<MonsterBullet>()) {
    bullet->speed = r1.y * u;
    bullet->direction = transform()->forward();
  }
  if (auto* volume = go->GetComponentInChildren<BoxTriggerMonsterAttack>(true)) volume->damage = atk();
  go->SetActive(true);
}

void MonsterBossLightingLizardWarrior::CreateSkill3() {
  if (!isLive) return;
  // With the target gone no further bolt is due and the end clip is not played, so the attack is
  // closed by calling OnAnimDone directly.
  if (!heroTarget) {
    OnAnimDone();
    return;
  }
  CreateSkill3Sub();
  skill3Count += 1;
  // Tested after the bolt, so at least one falls even with a limit of 0, and a limit of 2.5 gives
  // three. With the defaults 3 and 0.6, bolts fall at 0, 0.6 and 1.2 seconds and attack3_end
  // starts with the third.
  if (skill3MaxLighting <= static_cast<float>(skill3Count)) {
    PlayAnim(attack3_end);
    return;
  }
  engine::Tweens::DelayedCall(gameObject(), skill3TimeNext, [this] { CreateSkill3(); });
}

void MonsterBossLightingLizardWarrior::CreateSkill3Sub() {
  // Read anew for each bolt, so the chain follows a moving hero.
  const glm::vec3 at = HeroPosition();
  engine::GameObject* go = ProjectilePool::Get(goSkill3Lightings, Box(2), at);
  go->transform()->SetPosition(at);
  auto* lighting = go->GetComponent<MonsterLighting>();
  if (lighting) {
    lighting->ConfigSize(_data.dvkc * SkillRange(2).x);
    if (lighting->triggerAttack) lighting->triggerAttack->damage = atk();
  } else if (auto* volume = go->GetComponentInChildren<BoxTriggerMonsterAttack>(true)) {
    volume->damage = atk();
  }
  go->SetActive(true);
}

void MonsterBossLightingLizardWarrior::OnAnimDone() {
  if (IsAttackState(curState)) skillIndex = NextBossSkill(skillIndex);
  MonsterBase::OnAnimDone();
}

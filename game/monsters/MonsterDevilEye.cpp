/*
 * Gives the beam a square cross-section once the base arena setup has run, and ends the attack
 * from a delayed call that also switches the beam off.
 */
#include "game/monsters/MonsterDevilEye.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Tween.h"

void MonsterDevilEye::LoadSkillArena() {
  MonsterBase::LoadSkillArena();
  auto* t = Box(0)->transform();
  t->localScale = glm::vec3(t->localScale.x, t->localScale.x, t->localScale.z);  // beam as tall as wide
}

void MonsterDevilEye::OnAttack() {
  if (!isLive || !heroTarget) return;
  Box(0)->SetActive(true);
  PlayAnim(attack_keep);
  engine::Tweens::DelayedCall(gameObject(), SkillRange(0).y, [this] {
    Box(0)->SetActive(false);
    OnAnimDone();
  });
}

/*
 * Runs a boss that spits, fires a ring and sweeps, then burrows and comes up near the hero. Two
 * flags drive the burrowing: isHiding covers the whole time from GetDown to the end of the getup
 * clip and blocks movement, attacks and damage, while isHided marks the part in which Update keeps
 * the worm under the hero. Timers lead from the third attack to GetDown and from there to GetUp;
 * the end of the getup clip starts the next attack.
 */
#include "game/monsters/MonsterBossPoisionWorm.h"

#include "engine/io/Random.h"
#include "engine/math/DetRotation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Tween.h"
#include "game/hero/Hero.h"
#include "game/monsters/BossSkills.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterBullet.h"
#include "game/monsters/MonsterBulletFollow.h"
#include "game/monsters/MonsterMath.h"
#include "game/monsters/ProjectilePool.h"
#include "game/ui/UIHPBar.h"

using engine::GameObject;
using engine::Tweens;

void MonsterBossPoisionWorm::ReadFields(const engine::Fields& f) {
  MonsterBase::ReadFields(f);
  timeGetUp = f.Float("timeGetUp", timeGetUp);
  skill2PerAngle = f.Float("skill2PerAngle", skill2PerAngle);
  ySkill2 = f.Float("ySkill2", ySkill2);
  upDownPerAngle = f.Float("upDownPerAngle", upDownPerAngle);
}

int MonsterBossPoisionWorm::RingCount() const {
  // A zero or negative spacing would mean no ring rather than an endless one.
  if (skill2PerAngle <= 0.f) return 0;
  // 30 degrees give 12 bullets. 50 degrees give 7.2, cut to 7, so the last flies at 300 degrees
  // and a gap of 60 is left before the first.
  return static_cast<int>(360.f / skill2PerAngle);
}

void MonsterBossPoisionWorm::PutZone2Back() {
  auto* zone = Zone(2)->transform();
  // The first call records the authored place, so it has to come before any sweep has detached the
  // zone; LoadSkillArena sees to that by calling this first.
  if (!zone2Known_) {
    zone2Local_ = zone->localPosition;
    zone2Known_ = true;
  }
  if (zone->parent() != transform()) zone->SetParent(transform(), false);
  zone->localPosition = zone2Local_;
  zone->localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
}

void MonsterBossPoisionWorm::LoadSkillArena() {
  // A worm that died mid-sweep left its zone on the ground; a new life takes it back.
  PutZone2Back();
  MonsterBase::LoadSkillArena();
  Box(0)->transform()->localScale = glm::vec3(1.f);  // homing template
  Box(1)->transform()->localScale = glm::vec3(1.f);  // ring template
  InitSkill2();
  // Only the length follows the skill range; width and height stay at 1.
  Box(2)->transform()->localScale = glm::vec3(1.f, 1.f, SkillRange(2).z * _data.dvkc);
}

void MonsterBossPoisionWorm::InitSkill2() {
  const int n = RingCount();
  for (int i = 0; i < n; ++i) GetBulletSkill2()->SetActive(false);
}

GameObject* MonsterBossPoisionWorm::GetBulletSkill2() {
  return ProjectilePool::Get(goSkill2Bullets, Box(1), transform()->position());
}

void MonsterBossPoisionWorm::Update() {
  if (isHiding) {
    // Before isHided is set the worm is still going down, and after GetUp clears it the worm is
    // coming up; in both phases it must stay where it is.
    if (isHided && heroTarget) {
      GameObject* marker = heroTarget->objTargetFake.get();
      const glm::vec3 p = marker ? marker->transform()->position() : HeroPosition();
      transform()->SetPosition(glm::vec3(p.x, 0.f, p.z));
    }
    return;
  }
  // Aims at the hero on every frame of the spit in place of the base update. FixedUpdate still
  // runs the base step in this state.
  if (curState == monster_attack1) {
    if (isLive && heroTarget) {
      const glm::vec3 d = HeroPosition() - transform()->position();
      if (glm::length(d) > 1e-6f) direction = glm::normalize(d);
    }
    return;
  }
  MonsterBase::Update();
}

void MonsterBossPoisionWorm::FixedUpdate() {
  if (!isHiding) MonsterBase::FixedUpdate();
}

void MonsterBossPoisionWorm::AttackHero() {
  if (isHiding) return;
  MonsterBase::AttackHero();
  if (curState == monster_attack1) isLockDirection = false;  // keeps aiming during the spit
}

bool MonsterBossPoisionWorm::Attacked(float damage, bool isFinishAttack) {
  if (isHiding) return false;
  return MonsterBase::Attacked(damage, isFinishAttack);
}

void MonsterBossPoisionWorm::OnAttack() {
  // The base handler is not called for any state. The spit needs a target to home on, while the
  // ring and the sweep go ahead without one.
  if (curState == monster_attack1) {
    if (isLive && heroTarget) CreateSkill1();
  } else if (curState == monster_attack2) {
    if (isLive) CreateSkill2();
  } else if (curState == monster_attack3) {
    if (isLive) Sweep();
  }
}

void MonsterBossPoisionWorm::CreateSkill1() {
  const glm::vec3 me = transform()->position();
  const glm::vec3& r0 = SkillRange(0);
  const float u = _data.dvkc;
  GameObject* go = ProjectilePool::Get(goSkill1Bullets, Box(0), me);
  go->transform()->SetPosition(Zone(0)->transform()->position());
  go->transform()->localScale = glm::vec3(r0.x * u);
  if (auto* bullet = go->GetComponent<MonsterBulletFollow>()) {
    bullet->speed = r0.y * u;
    const glm::vec3 to = HeroPosition() - me;
    const glm::vec3 n = glm::length(to) > 1e-6f ? glm::normalize(to) : transform()->forward();
    bullet->direction = glm::vec3(n.x, 0.f, n.z);
    // Has to be set before SetActive below: the bullet's OnEnable returns early without a hero,
    // and otherwise takes its heading and rotation from it.
    bullet->hero = heroTarget.get();
    // Leaves no coasting time, so if the hero dies during the flight the bullet switches itself
    // off at its next update.
    bullet->timeHide = 0.f;
  }
  if (auto* volume = go->GetComponentInChildren<BoxTriggerMonsterAttack>(true)) volume->damage = atk();
  go->SetActive(true);
}

void MonsterBossPoisionWorm::CreateSkill2() {
  const glm::vec3 me = transform()->position();
  const glm::vec3 f = transform()->forward();
  const glm::vec3& r1 = SkillRange(1);
  const float u = _data.dvkc;
  const int n = RingCount();
  for (int i = 0; i < n; ++i) {
    // Turns the facing by i steps about the worm's up axis: at 30 degrees bullet 0 flies straight
    // ahead and bullet 3 at a right angle. Each starts 2 units out along its own heading, a
    // distance that dvkc does not scale.
    const glm::vec3 v = engine::detmath::AngleAxis(glm::radians(skill2PerAngle * static_cast<float>(i)), transform()->up()) * f;
    GameObject* go = GetBulletSkill2();
    go->transform()->SetPosition(glm::vec3(me.x + 2.f * v.x, ySkill2 + 2.f * v.y, me.z + 2.f * v.z));
    go->transform()->localScale = glm::vec3(r1.x * u);
    if (auto* bullet = go->GetComponent<MonsterBullet>()) {
      bullet->speed = r1.y * u;
      bullet->direction = v;
    }
    if (auto* volume = go->GetComponentInChildren<BoxTriggerMonsterAttack>(true)) volume->damage = atk();
    go->SetActive(true);
  }
}

void MonsterBossPoisionWorm::Sweep() {
  GameObject* zone = Zone(2);
  // The zone stays where it lies while the worm turns.
  zone->transform()->SetParent(transform()->parent());
  Box(2)->SetActive(true);
  const float y0 = monster_math::Yaw(transform()->rotation());
  transform()->SetRotation(monster_math::FromYaw(y0 + 75.f));
  // The worm has just snapped to 75 degrees on one side; as e runs from 0 to 1 it turns through y0
  // at 0.5 to 75 degrees on the other side, at constant speed over SkillRange(2).y seconds.
  Tweens::To(gameObject(), SkillRange(2).y,
             [this, y0](float e) { transform()->SetRotation(monster_math::FromYaw(y0 + 75.f - 150.f * e)); })
      .SetEase(engine::Ease::Linear)
      .OnComplete([this, zone] {
        zone->SetActive(false);
        PutZone2Back();
        Box(2)->SetActive(false);
        // The sweep closes the attack itself when the turn is complete, after zone and box have
        // been put away.
        OnAnimDone();
      });
}

void MonsterBossPoisionWorm::OnAnimDone() {
  if (curState == getup) {
    // Must be cleared first, since AttackHero returns at once while the worm is hiding.
    isHiding = false;
    AttackHero();
    return;
  }
  if (IsAttackState(curState)) {
    skillIndex += 1;
    // The order is fixed, 0, 1, 2, and the wrap back to 0 is what sends the worm underground one
    // second later.
    if (skillIndex > 2) {
      skillIndex = 0;
      Tweens::DelayedCall(gameObject(), 1.f, [this] { GetDown(); });
    }
  }
  MonsterBase::OnAnimDone();
}

void MonsterBossPoisionWorm::GetDown() {
  // The worm may have died in the second since the call was scheduled.
  if (!isLive) return;
  isHided = false;
  isHiding = true;
  PlayAnim(getdown);
  if (uiHPBar) uiHPBar->gameObject()->SetActive(false);
  if (_charactor) _charactor->center = glm::vec3(0.f, -100.f, 0.f);
  if (_collider) _collider->SetEnabled(false);
  // With the default timeGetUp of 3 the worm shadows the hero from 0.9 to 3 seconds. timeGetUp has
  // to stay above 0.9, or this call would set isHided again after GetUp has cleared it.
  Tweens::DelayedCall(gameObject(), 0.9f, [this] { isHided = true; });
  Tweens::DelayedCall(gameObject(), timeGetUp, [this] { GetUp(); });
}

void MonsterBossPoisionWorm::GetUp() {
  isHided = false;
  // The arena's origin is the fallback, used without a hero or when no candidate passes.
  glm::vec3 point(0.f);
  if (heroTarget) {
    const float u = _data.dvkc;
    const glm::vec3 f = heroTarget->transform()->forward();
    const glm::vec3 heroPos = heroTarget->transform()->position();
    const float R = u * _data.enemyData.baseStats.attackRange;
    const int n = upDownPerAngle > 0.f ? static_cast<int>(360.f / upDownPerAngle) : 0;
    std::vector<glm::vec3> candidates;
    for (int i = 0; i < n; ++i) {
      const glm::vec3 v = engine::detmath::AngleAxis(glm::radians(upDownPerAngle * static_cast<float>(i)), transform()->up()) * f;
      const glm::vec3 c = heroPos + v * R;
      // Keeps points within 5 * dvkc of the origin. With dvkc 1, R 2 and the hero at (4, 0, 0)
      // facing +x, the point ahead lies at 6 and is dropped, while the one behind lies at 2 and
      // stays.
      if (glm::length(c) < 5.f * u) candidates.push_back(c);
    }
    if (!candidates.empty())
      point = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  }
  transform()->SetPosition(glm::vec3(point.x, 0.f, point.z));
  if (uiHPBar) uiHPBar->gameObject()->SetActive(true);
  PlayAnim(getup);
  // Undoes the shift of 100 units down made in GetDown. isHiding stays set, so the worm cannot be
  // hurt until the getup clip has ended.
  if (_charactor) _charactor->center = center;
  if (_collider) _collider->SetEnabled(true);
}

/*
 * Steers a pooled projectile at a hero and retires it once the hero is dead or given up. The
 * shooter sets hero before switching the object on, because OnEnable takes the first heading from
 * it; from then on Update either chases or counts timeHide down. Clearing hero is what changes the
 * chase into coasting.
 */
#include "game/monsters/MonsterBulletFollow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/hero/Hero.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterMath.h"

void MonsterBulletFollow::ReadFields(const engine::Fields& f) {
  rotateSpeed = f.Float("rotateSpeed", rotateSpeed);
  minDistanceCancel = f.Float("minDistanceCancel", minDistanceCancel);
  timeHideAfterCancel = f.Float("timeHideAfterCancel", timeHideAfterCancel);
  speed = f.Float("speed", speed);
  if (f.Has("triggerAttack")) triggerAttack = f.Component<BoxTriggerMonsterAttack>("triggerAttack");
}

void MonsterBulletFollow::Awake() {
  if (!triggerAttack) triggerAttack = gameObject()->GetComponentInChildren<BoxTriggerMonsterAttack>(true);
}

void MonsterBulletFollow::OnEnable() {
  if (!hero) return;  // a pooled copy being put away before its first shot
  const glm::vec3 to = hero->transform()->position() - transform()->position();
  if (glm::length(to) > 1e-6f) {
    direction = glm::normalize(to);
    transform()->SetRotation(monster_math::LookRotation(direction));
  }
  // A shot fired from farther than twice the cancel distance is armed at once; a closer one has to
  // get that far away first.
  if (minDistanceCancel > 0.f) allowCancel = glm::length(to) > 2.f * minDistanceCancel;
}

void MonsterBulletFollow::Update() {
  auto* t = transform();
  const float y0 = t->position().y;
  const float dt = engine::Time::deltaTime;
  if (!hero || hero->isDead) {
    timeHide -= dt;
    if (timeHide <= 0.f) {
      gameObject()->SetActive(false);
      return;
    }
    t->Translate(t->forward() * speed * dt);
  } else {
    const glm::vec3 to = hero->transform()->position() - t->position();
    if (glm::length(to) > 1e-6f) direction = glm::normalize(to);
    t->SetRotation(monster_math::RotateTowards(t->rotation(), monster_math::LookRotation(direction), rotateSpeed * dt));
    t->Translate(direction * speed * dt);
    if (minDistanceCancel > 0.f) {
      const float d = glm::distance(hero->transform()->position(), t->position());
      // With minDistanceCancel 2, a shot fired from 3 away is not armed; it arms beyond 4 and
      // gives up at 2 or less. Without the wider arming distance it could give up right at the
      // muzzle.
      if (allowCancel && d <= minDistanceCancel) {
        hero = nullptr;
        timeHide = timeHideAfterCancel;
      } else if (!allowCancel && d > 2.f * minDistanceCancel) {
        allowCancel = true;
      }
    }
  }
  glm::vec3 p = t->position();
  // The chase heads for the hero's full position, height included, so the launch height is put
  // back after every move.
  p.y = y0;
  t->SetPosition(p);
}

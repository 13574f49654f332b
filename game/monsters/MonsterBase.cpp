/*
 * Runs a monster's life as a small state machine whose state is the name of the current animation.
 * StartMonster loads the data and schedules Hunt, which repeats until a hero is in range; Update
 * then calls AttackHero to strike, wait or walk. FixedUpdate does the turning and moving from the
 * direction those steps leave behind. Animation events carry an attack forward, and OnAnimDone
 * starts the pause before the next one. Attacked ends the life, after which pending tweens are
 * cancelled and the death is announced.
 */
#include "game/monsters/MonsterBase.h"

#include <optional>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/io/Random.h"
#include "engine/math/DetRotation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "game/audio/SoundController.h"
#include "game/core/EventDispatcher.h"
#include "game/core/Extensions.h"
#include "game/hero/Hero.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterMath.h"
#include "game/monsters/MonsterZoneAttack.h"
#include "game/ui/UIHPBar.h"

using engine::GameObject;
using engine::Tweens;

namespace {

// "monterType": a member name or its number (1 to 3).
std::optional<MonsterType> MonsterTypeByName(const std::string& s) {
  if (s == "Meelee") return MonsterType::Meelee;
  if (s == "Range") return MonsterType::Range;
  if (s == "Boss") return MonsterType::Boss;
  return std::nullopt;
}
std::optional<MonsterType> MonsterTypeByNumber(long long v) {
  if (v < 1 || v > 3) return std::nullopt;
  return static_cast<MonsterType>(v);
}
MonsterType ParseMonsterType(const engine::Fields& f) {
  return f.Enum("monterType", MonsterType::Meelee, MonsterTypeByName, MonsterTypeByNumber);
}

template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& in) {
  return std::vector<engine::Ref<T>>(in.begin(), in.end());
}

bool IsMoveOrIdle(const std::string& s) { return s == MonsterBase::monster_move || s == MonsterBase::monster_idle; }

}  // namespace

void MonsterBase::ReadFields(const engine::Fields& f) {
  GameObject* go = gameObject();
  _charactor = f.Has("charactor") ? f.Component<engine::CharacterController>("charactor")
                                  : go->GetComponent<engine::CharacterController>();
  if (f.Has("collider")) {
    _collider = f.Component<engine::CapsuleCollider>("collider");
  } else {
    // The collision capsule is the root's capsule that is not the mover itself.
    for (auto* c : go->GetComponents<engine::CapsuleCollider>())
      if (!dynamic_cast<engine::CharacterController*>(c)) _collider = c;
  }
  monterType = ParseMonsterType(f);
  goMonster = f.Object("goMonster");
  if (f.Has("anim"))
    _anim = f.Component<engine::Animator>("anim");
  else if (goMonster)
    _anim = goMonster->GetComponent<engine::Animator>();
  for (auto* o : f.Objects("goZoneAttacks")) goZoneAttacks.emplace_back(o);
  for (auto* o : f.Objects("goBoxAttacks")) goBoxAttacks.emplace_back(o);
  for (auto* o : f.Objects("triggerAttacks")) {
    auto* t = o->GetComponent<BoxTriggerMonsterAttack>();
    if (!t) f.Fail("triggerAttacks", "object '" + o->name() + "' has no BoxTriggerMonsterAttack");
    triggerAttacks.emplace_back(t);
  }
  for (auto* o : f.Objects("goFxs")) goFxs.emplace_back(o);
  uiHPBar = f.Component<UIHPBar>("uiHPBar");
  timeShowStateDie = f.Float("timeShowStateDie", timeShowStateDie);
}

// ---- start ----

void MonsterBase::StartMonster(const BattleContext& b, const MonsterDataInGame& data) {
  battle = b;
  battleId = battle.flow->NextBattleMonsterId();
  // LoadSkillArena reads _data for its scales and delays, so the copy comes first.
  _data = data;
  LoadSkillArena();
  gameObject()->SetActive(true);
  LookAtHero();
  // Cancels tweens left on this object, so it has to run before the delayed Hunt below is
  // scheduled or it would cancel that too.
  Reset();
  if (goMonster) goMonster->transform()->localPosition = glm::vec3(0.f);
  isLockAttack = false;
  skillIndex = 0;
  isLive = true;
  isLockDirection = false;
  PlayAnim(monster_idle);
  if (_charactor) {
    // A zero center means none has been saved yet: the first start stores the mover's own, later
    // starts write it back.
    if (center == glm::vec3(0.f))
      center = _charactor->center;
    else
      _charactor->center = center;  // undoes the displacement made at death
  }
  if (_collider) _collider->SetEnabled(true);
  hp = data.hp;
  if (uiHPBar) uiHPBar->SetHpMax(data.hp);
  for (auto& t : triggerAttacks)
    if (t) t->SetDamage(data.atk);
  // The random delay keeps monsters spawned together from hunting in step. The state test skips
  // the call if something else has begun meanwhile.
  Tweens::DelayedCall(gameObject(), engine::Random::Range(0.1f, 1.0f), [this] {
    if (IsMoveOrIdle(curState)) Hunt();
  });
}

void MonsterBase::LoadSkillArena() {
  const float u = _data.dvkc;
  // Zones, boxes and skill ranges share one index, so the other two lists need at least as many
  // entries as goZoneAttacks; a shorter one makes at() throw.
  for (size_t i = 0; i < goZoneAttacks.size(); ++i) {
    const glm::vec3& r = SkillRange(static_cast<int>(i));
    // A range of 2 by 3 with a dvkc of 1.5 gives a scale of 3 by 4.5; height stays 1.
    const glm::vec3 scale(r.x * u, 1.f, r.z * u);
    if (GameObject* zone = Zone(static_cast<int>(i))) {
      zone->transform()->localScale = scale;
      LoadMonterZone(zone->GetComponent<MonsterZoneAttack>(), _data.GetAnimDelayBySkill(static_cast<int>(i)));
    }
    if (GameObject* box = Box(static_cast<int>(i))) box->transform()->localScale = scale;
  }
}

void MonsterBase::LoadMonterZone(MonsterZoneAttack* monsterZone, float timeDelay) {
  // A delay of 1.0 gives a timeAlpha of 0.7.
  if (monsterZone) monsterZone->timeAlpha = timeDelay - 0.3f;
}

// ---- hunting and deciding ----

void MonsterBase::Hunt() {
  if (!isLive) return;
  HideAllZones();
  heroTarget = nullptr;
  heroTarget = battle.heroes->FindNearestHeroByRange(transform()->position(), _data.huntRange);
  if (heroTarget) {
    AttackHero();
  } else {
    // Retries until a hero comes within huntRange. The isLive test at the top ends the chain after
    // death, and Reset cancels a pending retry.
    Tweens::DelayedCall(gameObject(), engine::Random::Range(1.0f, 1.5f), [this] { Hunt(); });
  }
}

void MonsterBase::Update() {
  // An attack in progress is left alone here; it goes on through its animation events until
  // OnAnimDone.
  if (!isLive || !heroTarget || !IsMoveOrIdle(curState)) return;
  AttackHero();
  // AttackHero refreshes direction only when walking, so a waiting monster needs this to keep
  // turning with the hero.
  if (curState == monster_idle && heroTarget) {
    const glm::vec3 d = HeroPosition() - transform()->position();
    if (glm::length(d) > 1e-6f) direction = glm::normalize(d);
  }
}

void MonsterBase::AttackHero() {
  if (!isLive) return;
  if (!heroTarget) {
    Hunt();
    return;
  }
  // With a reach of 2, a hero at 1.5 is struck, or waited on while isLockAttack holds, and one at
  // 3 is walked to.
  const float d = glm::distance(transform()->position(), HeroPosition());
  const float reach = _data.GetAtkRangeBySkill(skillIndex);
  if (d <= reach && !isLockAttack) {
    LookAtHero();
    // Stops FixedUpdate from turning the monster, so the blow falls where the zone was shown even
    // if the hero steps aside.
    isLockDirection = true;
    // Skill indices start at 0 and animation names at 1, so skill 0 plays "attack1".
    PlayAnim("attack" + std::to_string(skillIndex + 1));
    SetZoneActive(skillIndex, true);
    return;
  }
  if (d <= reach) {
    if (curState != monster_idle) PlayAnim(monster_idle);
    HideAllZones();
    return;
  }
  MoveToHero();
  HideAllZones();
}

void MonsterBase::MoveToHero() {
  // The trigger is set only on a change of state, because this runs every frame of a walk and
  // would otherwise fire it again each time.
  if (curState != monster_move) PlayAnim(monster_move);
  const glm::vec3 d = HeroPosition() - transform()->position();
  if (glm::length(d) > 1e-6f) direction = glm::normalize(d);
}

// ---- physics step ----

void MonsterBase::FixedUpdate() {
  if (!isLive) return;
  if (!isLockDirection && heroTarget) {
    auto* t = transform();
    // Height is dropped so that a hero above or below doesn't tilt the monster. The turn is
    // limited to 360 degrees per second, or 7.2 in a step of 0.02.
    glm::vec3 flat(direction.x, 0.f, direction.z);
    if (glm::length(flat) > 1e-6f)
      t->SetRotation(monster_math::RotateTowards(t->rotation(), monster_math::LookRotation(flat),
                                                 360.f * engine::Time::deltaTime));
  }
  if (curState == monster_move) MoveOnGround(direction * engine::Time::deltaTime * _data.moveSpeed, true);
}

void MonsterBase::MoveOnGround(const glm::vec3& displacement, bool detour) {
  auto* t = transform();
  if (_charactor) {
    const glm::vec3 before = t->position();
    const int flags = _charactor->Move(displacement);
    const float len = glm::length(displacement);
    // Walking straight at the hero into a rock makes no progress at all (there is nothing to
    // slide along head-on): turn aside, keeping the last side that worked, so the monster
    // goes round instead of pushing forever.
    if (detour && flags != engine::CharacterController::None && len > 1e-6f) {
      // Measures how much of the wanted step was made along its own direction. For a step of 0.1
      // that advanced 0.02, less than the 0.03 threshold, the remaining 0.08 is spent on a move
      // turned 80 degrees aside. That side is kept if it yields at least 0.024; otherwise the
      // other one is tried.
      const float progress = glm::dot(t->position() - before, displacement / len);
      if (progress < 0.3f * len) {
        for (float side : {detourSide_, -detourSide_}) {
          const glm::vec3 aside = monster_math::TurnAboutUp(displacement, 80.f * side) * (1.f - progress / len);
          const glm::vec3 from = t->position();
          _charactor->Move(aside);
          if (glm::length(t->position() - from) >= 0.3f * glm::length(aside)) {
            detourSide_ = side;
            break;
          }
        }
      }
    }
  } else {
    t->Translate(displacement);
  }
  glm::vec3 p = t->position();
  // Collision sliding may lift or tilt the monster, so height goes back to 0 and only the yaw is
  // kept.
  p.y = 0.f;
  t->SetPosition(p);
  t->SetRotation(monster_math::FromYaw(monster_math::Yaw(t->rotation())));
}

// ---- attack timeline (animation events) ----

void MonsterBase::OnStartAttack() {}

void MonsterBase::OnDelayAttack() {
  if (!isLive) return;
  // Freezes the clip in its wind-up for the skill's delay, then lets it run on.
  SetAnimSpeed(0.f);
  Tweens::DelayedCall(gameObject(), _data.GetAnimDelayBySkill(skillIndex), [this] { SetAnimSpeed(1.f); });
}

void MonsterBase::OnAttack() {
  if (!isLive) return;
  if (GameObject* box = Box(skillIndex)) box->SetActive(true);
}

void MonsterBase::OnAnimDone() {
  if (curState == monster_die) {
    if (!goMonster) {
      gameObject()->SetActive(false);
      return;
    }
    auto* body = goMonster->transform();
    // Only the model sinks, by a tween on its local position; the root stays put until it is
    // deactivated. The next StartMonster puts the model back at zero.
    glm::vec3 sunk = body->localPosition;
    sunk.y = -2.f;
    Tweens::LocalMove(body, sunk, 1.f).SetEase(engine::Ease::Linear).OnComplete([this] {
      gameObject()->SetActive(false);
    });
    return;
  }
  // Matches every attack animation by its shared word; the end of an idle or move clip needs no
  // action.
  if (curState.find("attack") == std::string::npos) return;
  isLockDirection = false;
  // Locked before AttackHero is called, or a hero still in reach would be struck again at once.
  // For atkDelay the monster can only wait or walk, then the second call may strike.
  isLockAttack = true;
  AttackHero();
  Tweens::DelayedCall(gameObject(), _data.atkDelay, [this] {
    isLockAttack = false;
    AttackHero();
  });
}

// ---- being hit and dying ----

bool MonsterBase::Attacked(float damage, bool isFinishAttack) {
  // A dead monster takes no more blows: a second lethal one would pay the kill and announce
  // the death twice.
  if (!isLive) return false;
  hp -= damage;
  if (uiHPBar) uiHPBar->UpdateHpBar(hp);
  // The body whites out for a moment: the blow reads even in a crowd.
  if (auto* flash = GetComponent<engine::render::HitFlash>()) flash->Play();
  if (auto* sound = SoundController::Instance()) {
    const WeaponEnum weapon = battle.flow->WeaponCurrent();
    if (weapon == WeaponEnum::AXE)
      sound->PlaySound("enemy_hurt_hammer");
    else if (weapon == WeaponEnum::KATANA)
      sound->PlaySound("enemy_hurt_sword");
    else if (weapon == WeaponEnum::GLOVES)
      sound->PlaySound("enemy_hurt_punch");
  }
  if (hp > 0.f) return true;

  // Cleared first, since the update steps, Hunt, AttackHero and the attack events all stop on it.
  isLive = false;
  if (_charactor) _charactor->center = glm::vec3(0.f, -100.f, 0.f);  // stops colliding
  if (_collider) _collider->SetEnabled(false);
  // Drops pending hunts and attack delays and straightens the model. It must come before the death
  // tweens below, which it would otherwise cancel.
  Reset();
  if (uiHPBar) uiHPBar->Hide();
  if (auto* sound = SoundController::Instance()) sound->PlaySound("enemy_die");

  if (isFinishAttack && heroTarget && monterType != MonsterType::Boss && goMonster) {
    // Playing idle instead of die keeps OnAnimDone from sinking the body while it is thrown.
    PlayAnim(monster_idle);
    const glm::vec3 me = transform()->position();
    const glm::vec3 hero = HeroPosition();
    // The body flies away from the hero along the ground direction between them. A monster at (3,
    // 0, 4) with the hero at the origin gives k = (0.6, 0, 0.8) and a target of (60, 20, 80).
    glm::vec3 k(me.x - hero.x, 0.f, me.z - hero.z);
    // Standing exactly on the hero gives no direction, so a fixed one is used.
    k = glm::length(k) > 1e-6f ? glm::normalize(k) : glm::vec3(0.f, 0.f, 1.f);
    auto* body = goMonster->transform();
    glm::vec3 spin;  // z, y, x: one draw per statement (see engine::Random::insideUnitSphere)
    spin.z = engine::Random::Range(60.f, 350.f);
    spin.y = engine::Random::Range(60.f, 350.f);
    spin.x = engine::Random::Range(60.f, 350.f);
    Tweens::Rotate(body, engine::detmath::FromEuler(glm::radians(spin)), 1.f);
    Tweens::Move(body, glm::vec3(100.f * k.x, 20.f, 100.f * k.z), 1.3f).OnComplete([this] {
      gameObject()->SetActive(false);
    });
  } else {
    PlayAnim(monster_die);
  }
  BonusGoldWhenEnemyDead();
  // Owned by this component, not a tween of its object: Reset's tween cancel must not drop it.
  Extensions::StartDelayAction(this, timeShowStateDie, [this] {
    EventDispatcher::Instance()->PostEvent(EventID::MONSTER_DEAD, this);
  });
  return true;
}

void MonsterBase::BonusGoldWhenEnemyDead() {
  // Pays 2 percent of the stage bonus, with the fraction cut off: 1240 gives 24, and anything
  // below 50 gives nothing.
  const int gold = static_cast<int>(battle.economy->GoldBonusStage() * 0.02);
  battle.economy->GoldChange(gold);
}

// ---- others ----

void MonsterBase::PlayAnim(const std::string& anim) {
  // Recorded even without an animator, because the decisions read curState and not the animator.
  curState = anim;
  if (_anim) _anim->SetTrigger(anim);
}

void MonsterBase::SetAnimSpeed(float speed) {
  if (_anim) _anim->speed = speed;
}

void MonsterBase::ShowTarget() {
  if (uiHPBar) uiHPBar->Show();
}

void MonsterBase::HideTarget() {
  if (uiHPBar) uiHPBar->Hide();
}

void MonsterBase::Reset() {
  Tweens::Kill(gameObject());
  if (goMonster) Tweens::Kill(goMonster.get());
  // Cancelling the tweens also drops the one that would unfreeze a clip held by OnDelayAttack, so
  // the speed is restored here.
  SetAnimSpeed(1.f);
  for (auto& b : goBoxAttacks)
    if (b) b->SetActive(false);
  HideAllZones();
  for (auto& fx : goFxs)
    if (fx) fx->SetActive(false);
  if (goMonster) {
    goMonster->transform()->localPosition = glm::vec3(0.f);
    goMonster->transform()->localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
  }
}

float MonsterBase::GetRadiusMonster() const {
  const float radius = _charactor ? _charactor->radius : 0.f;
  // A mover radius of 0.5 at scale 1 gives 1.5; without a mover only the scale counts.
  return radius + transform()->localScale.x;
}

void MonsterBase::SetZoneActive(int index, bool on) {
  if (GameObject* z = Zone(index)) z->SetActive(on);
}

void MonsterBase::HideAllZones() {
  for (auto& z : goZoneAttacks)
    if (z) z->SetActive(false);
}

// An index outside the list throws, while an empty entry comes back as null, which is why callers
// test the result.
GameObject* MonsterBase::Zone(int index) const { return goZoneAttacks.at(static_cast<size_t>(index)).get(); }

GameObject* MonsterBase::Box(int index) const { return goBoxAttacks.at(static_cast<size_t>(index)).get(); }

const glm::vec3& MonsterBase::SkillRange(int index) const {
  return _data.enemyData.skillRangeEnemy.at(static_cast<size_t>(index));
}

glm::vec3 MonsterBase::HeroPosition() const {
  // With no target the distance to the hero becomes zero, and callers that normalise it guard
  // against that.
  if (!heroTarget) return transform()->position();
  return heroTarget->transform()->position();
}

void MonsterBase::LookAtHero() {
  Hero* hero = heroTarget.get();
  // At spawn no hunt may have chosen a target yet, so the battle's hero is faced instead.
  if (!hero) hero = battle.heroes->TheHero();
  if (!hero) return;
  glm::vec3 d = hero->transform()->position() - transform()->position();
  d.y = 0.f;
  if (glm::length(d) > 1e-6f) transform()->SetRotation(monster_math::LookRotation(d));
}

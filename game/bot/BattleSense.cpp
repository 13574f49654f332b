/*
 * Read rebuilds a snapshot of the battle: areas that hurt, shots in flight and living monsters'
 * ground positions, each threat held back until Noticed lets it through. Threat and Crowd then
 * score any point against that snapshot without touching the scene. Predict and PredictDash
 * estimate where a gesture would take the hero, while Blocked and StepStopped cast physics rays
 * from such points. Read has to return true first, because the predictions and StepStopped
 * dereference hero without a check.
 */
#include "game/bot/BattleSense.h"

#include <algorithm>
#include <cmath>

#include "engine/math/DetMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/hero/Hero.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterBullet.h"
#include "game/monsters/MonsterBulletFollow.h"
#include "game/monsters/MonsterLighting.h"
#include "game/monsters/MonsterZoneAttack.h"

namespace {
constexpr float kHeroRadius = 0.45f;
constexpr float kHorizon = 1.0f;  // seconds of bullet flight looked ahead
constexpr float kHomingLead = 0.2f;  // seconds before a homing shot gives up that the dodge starts

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.f, v.z}; }

// The move stops at `to` when d is longer than the gap, while a negative d backs away with no
// limit. Coincident points return `from`, which avoids dividing by zero.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float d) {
  glm::vec3 v = to - from;
  float len = glm::length(v);
  if (len < 1e-6f) return from;
  if (d > len) d = len;
  return from + v / len * d;
}
}  // namespace

void BattleSense::SetReaction(float minSeconds, float maxSeconds, unsigned seed) {
  SetReactionRange(minSeconds, maxSeconds);
  reactionRng_.seed(seed ? seed : 1u);
}

// Bad bounds are repaired rather than refused: (0.5, 0.2) becomes a fixed 0.5. Things already
// sighted keep the delay they drew.
void BattleSense::SetReactionRange(float minSeconds, float maxSeconds) {
  reactionMin_ = std::max(0.f, minSeconds);
  reactionMax_ = std::max(reactionMin_, maxSeconds);
}

// Must be asked on every Read while the thing shows, since one missed Read restarts its delay.
// With bounds 0.25 to 0.65 and u = 0.5 the delay is 0.45, so a sighting at 10.0 turns true at
// 10.45. Asking twice in one Read draws only once.
bool BattleSense::Noticed(uint64_t key) {
  auto [it, fresh] = seenNow_.try_emplace(key);
  if (fresh) {
    // Still on show since last frame: the same sighting. Otherwise a new one (a pooled
    // object shown again counts as new, as it is to the eye).
    if (auto old = seen_.find(key); old != seen_.end()) {
      it->second = old->second;
    } else {
      const float u = std::uniform_real_distribution<float>(0.f, 1.f)(reactionRng_);
      it->second = {engine::Time::time, reactionMin_ + u * (reactionMax_ - reactionMin_)};
    }
  }
  return engine::Time::time - it->second.since >= it->second.delay;
}

bool BattleSense::Read() {
  auto& eng = engine::Engine::Instance();
  // Swapping before clearing keeps the last Read's sightings for Noticed to look up. When Read
  // then stops early for lack of a hero, nothing is carried over and everything counts as new next
  // time.
  seen_.swap(seenNow_);
  seenNow_.clear();
  hero = eng.FindObjectOfType<Hero>();
  areas_.clear();
  shots_.clear();
  target = nullptr;
  liveMonsters = 0;
  homingShots = 0;
  if (!hero || !hero->data) return false;
  target = dynamic_cast<MonsterBase*>(hero->monsterTarget.get());
  monsters_.clear();
  for (auto* m : eng.FindObjectsOfType<MonsterBase>())
    if (m->isLive) {
      ++liveMonsters;
      monsters_.push_back(Flat(m->transform()->position()));
    }

  auto addRenderers = [this](engine::GameObject* root, float weight) {
    // The root is the sighting, so all its renderers appear to the bot at the same moment.
    if (!Noticed(root)) return;
    for (auto* r : root->GetComponentsInChildren<engine::render::MeshRenderer>()) {
      Area a;
      a.toLocal = glm::inverse(r->ShapeMatrix());
      a.round = r->mesh != engine::render::PrimitiveType::Plane && r->mesh != engine::render::PrimitiveType::Box;
      a.weight = weight;
      areas_.push_back(a);
    }
  };
  // Telegraphs: every zone shown now is about to be struck.
  for (auto* z : eng.FindObjectsOfType<MonsterZoneAttack>()) addRenderers(z->gameObject(), 1.f);
  for (auto* l : eng.FindObjectsOfType<MonsterLighting>())
    if (l->goArea && l->goArea->activeInHierarchy()) addRenderers(l->goArea.get(), 1.f);
  // Volumes that are hurting right now (beams, sweeps, landings).
  for (auto* v : eng.FindObjectsOfType<BoxTriggerMonsterAttack>()) {
    // Projectiles are handled below as moving shots; counting their boxes here too would score
    // them twice.
    if (v->gameObject()->GetComponent<MonsterBullet>() || v->gameObject()->GetComponent<MonsterBulletFollow>()) continue;
    if (!Noticed(v)) continue;
    if (auto* box = v->gameObject()->GetComponent<engine::BoxCollider>()) {
      auto* t = v->transform();
      // Read right to left: a unit cube is sized, moved to the collider's centre, then placed in
      // the world. The inverse makes the inside test a plain ±0.5: on a 4 wide unscaled box, 1.9
      // from the centre maps to 0.475, inside.
      glm::mat4 m = t->localToWorldMatrix() * glm::translate(glm::mat4(1.f), box->center) *
                    glm::scale(glm::mat4(1.f), box->size);
      areas_.push_back({glm::inverse(m), false, 1.5f});
    }
  }
  for (auto* b : eng.FindObjectsOfType<MonsterBullet>()) {
    // The speed test comes first, so a bullet's reaction delay starts only once it moves.
    if (b->speed <= 0.f || !Noticed(b)) continue;
    const float r = 0.5f * b->transform()->lossyScale().x;
    // The tiny offset keeps normalize from dividing by zero when the direction has no ground part.
    shots_.push_back({Flat(b->transform()->position()), glm::normalize(Flat(b->direction) + glm::vec3(1e-6f)), b->speed, r});
  }
  for (auto* f : eng.FindObjectsOfType<MonsterBulletFollow>()) {
    const float r = 0.5f * f->transform()->lossyScale().x;
    const glm::vec3 pos = Flat(f->transform()->position());
    if (!Noticed(f)) continue;
    if (!f->hero) {
      // Given up: it coasts straight along its facing, like any bullet.
      shots_.push_back({pos, glm::normalize(Flat(f->transform()->forward()) + glm::vec3(1e-6f)), f->speed, r});
      continue;
    }
    // Still steering, it follows every step: a step only helps once it is about to give up
    // and fly straight on, so until then it is no threat worth leaving the fight for.
    const float giveUp = std::max(f->minDistanceCancel, 0.f) + f->speed * kHomingLead;
    ++homingShots;
    if (glm::distance(pos, Flat(hero->transform()->position())) > giveUp) continue;
    shots_.push_back({pos, glm::normalize(Flat(f->direction) + glm::vec3(1e-6f)), f->speed, r});
  }
  return true;
}

float BattleSense::Threat(const glm::vec3& p) const {
  float threat = 0.f;
  // The centre and four points on the hero's rim, so an area that only clips the body still
  // counts.
  const glm::vec3 samples[] = {p, p + glm::vec3(kHeroRadius, 0, 0), p - glm::vec3(kHeroRadius, 0, 0),
                               p + glm::vec3(0, 0, kHeroRadius), p - glm::vec3(0, 0, kHeroRadius)};
  for (const Area& a : areas_) {
    for (const glm::vec3& s : samples) {
      // Flat shapes: test the point at the shape's own height.
      glm::vec4 l = a.toLocal * glm::vec4(s.x, 0.f, s.z, 1.f);
      glm::vec4 l2 = a.toLocal * glm::vec4(s.x, 1.f, s.z, 1.f);
      bool inside = false;
      // Local height is ignored. The two samples differ in x and z only for a tilted shape, and
      // either one inside is enough.
      for (const glm::vec4& q : {l, l2}) {
        if (a.round ? (q.x * q.x + q.z * q.z <= 0.25f) : (std::abs(q.x) <= 0.5f && std::abs(q.z) <= 0.5f)) inside = true;
      }
      if (inside) {
        // An area adds its weight once, however many samples it covers.
        threat += a.weight;
        break;
      }
    }
  }
  for (const Shot& s : shots_) {
    const glm::vec3 rel = Flat(p) - s.pos;
    // Time of closest approach, held between now and the horizon. A shot 4 away flying straight at
    // p at speed 8 gives t = 0.5 and adds 1.5, so nearer shots score higher. One already past p
    // gives 0 and is measured from where it is.
    const float t = std::clamp(glm::dot(rel, s.dir) / std::max(s.speed, 0.01f), 0.f, kHorizon);
    const glm::vec3 at = s.pos + s.dir * s.speed * t;
    const float d = glm::length(Flat(p) - at);
    if (d < s.radius + kHeroRadius + 0.3f) threat += 1.f + (kHorizon - t);
  }
  const float r = glm::length(Flat(p));
  // The arena is taken as centred on the world origin: with radius 8 the penalty starts at 7 and
  // reaches 0.5 at the edge.
  if (r > arenaRadius_ - 1.f) threat += 0.5f * (r - (arenaRadius_ - 1.f));
  return threat;
}

int BattleSense::Crowd(const glm::vec3& p, float radius) const {
  int n = 0;
  for (const glm::vec3& m : monsters_) n += glm::distance(m, Flat(p)) <= radius;
  return n;
}

glm::vec3 BattleSense::Predict(Step s) const { return PredictFrom(s, hero->transform()->position()); }

// Up and Down follow the line to the target, Left and Right a circle around it. The result lies on
// the ground plane, and without a target it is the starting spot.
glm::vec3 BattleSense::PredictFrom(Step s, const glm::vec3& from) const {
  const glm::vec3 heroPos = Flat(from);
  if (!target) return heroPos;
  const HeroDataInGame& d = *hero->data;
  const glm::vec3 pivot = Flat(target->transform()->position());
  if (s == Step::Up) return MoveTowards(heroPos, pivot, d.verticalRange);
  if (s == Step::Down) return MoveTowards(heroPos, pivot, -d.verticalRange);
  const glm::vec2 v(heroPos.x - pivot.x, heroPos.z - pivot.z);
  const float dist = glm::length(v);
  float theta = engine::detmath::Atan2(v.y, v.x);
  const float twoPi = 6.2831853f;
  // The angle shrinks with distance, so the arc length stays the same before clamping: 12 parts
  // and a rate of 3 give 30 degrees at distance 3 but 15 at distance 6.
  float a = dist > 0.f ? (twoPi / std::max(1.f, d.circlePartDefault)) * d.radiusCircleRateDefault / dist : 1.f;
  // More steps per circle mean a smaller angle, so the maximum count gives the lower bound. It
  // must not be below the minimum count, or std::clamp is undefined.
  a = std::clamp(a, twoPi / std::max(1.f, d.maxStepMoveCircle), twoPi / std::max(1.f, d.minStepMoveCircle));
  theta += s == Step::Left ? -a : a;
  // A hero closer than its reach is pushed out to it by a sideways step.
  const float r = std::max(dist, hero->rangeAttackWithMonter);
  return {pivot.x + r * engine::detmath::Cos(theta), 0.f, pivot.z + r * engine::detmath::Sin(theta)};
}

glm::vec3 BattleSense::PredictDash() const {
  const glm::vec3 heroPos = Flat(hero->transform()->position());
  if (!target) return heroPos;
  const glm::vec3 pivot = Flat(target->transform()->position());
  const float d = glm::distance(heroPos, pivot);
  const float r = hero->rangeAttackWithMonter;
  if (d <= r) return heroPos;
  // The extra 0.1 ends the dash just inside reach: 5 away with a reach of 2 runs 3.1, unless
  // dashRange is shorter.
  return MoveTowards(heroPos, pivot, std::min(d - r + 0.1f, hero->data->dashRange));
}

bool BattleSense::Blocked(const glm::vec3& p) const {
  if (!target) return false;
  const glm::vec3 from = Flat(p) + glm::vec3(0.f, 0.5f, 0.f);
  const glm::vec3 to = Flat(target->transform()->position()) + glm::vec3(0.f, 0.5f, 0.f);
  const float d = glm::distance(from, to);
  if (d < 1e-3f) return false;
  engine::RaycastHit hit;
  // The ray ends at the target, so geometry behind it does not count, and a hit on anything not
  // tagged Map leaves the way open.
  return engine::Physics::Raycast(from, to - from, d, hit, engine::Physics::AllLayers, engine::QueryTriggers::Ignore) &&
         hit.tag == "Map";
}

bool BattleSense::StepStopped(Step s) const {
  const glm::vec3 here = hero->transform()->position();
  const glm::vec3 to = Predict(s) - Flat(here);
  // A step that goes nowhere counts as stopped, which covers having no target. It also keeps
  // normalize below from a zero vector.
  if (glm::length(Flat(to)) < 1e-4f) return true;
  // The look-ahead depends on reach, not on step length: a reach of 2 checks 1.5 ahead. A sideways
  // step is checked along the straight line to its end, not along the arc.
  const float look = hero->rangeAttackWithMonter - 0.5f;
  if (look <= 0.f) return false;
  glm::vec3 origin = here;
  if (hero->charactor) origin.y = hero->charactor->worldCenter().y;
  engine::RaycastHit hit;
  return engine::Physics::Raycast(origin, glm::normalize(Flat(to)), look, hit) && (hit.tag == "Enemy" || hit.tag == "Map");
}

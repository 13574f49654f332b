/*
 * Answers ray and sphere queries against the colliders held by the shared PhysicsWorld. Each query
 * first syncs collider poses, then hands Bullet a callback whose needsCollision runs Accept to
 * filter by layer and trigger flag. Bullet reports the surviving candidates to addSingleResult,
 * and the results are turned back into Collider pointers for the caller.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

namespace {

// A layer outside 0 to 31 has no bit in the mask, so it passes whatever the mask is. With
// layerMask 4, layer 2 passes, layer 3 is refused and layer 40 passes. The range test must come
// first, as it keeps the shift within the width of an int.
bool Accept(const btCollisionObject* o, int layerMask, QueryTriggers triggers) {
  Collider* c = ColliderOf(o);
  if (!c) return false;
  if (triggers == QueryTriggers::Ignore && c->isTrigger) return false;
  int layer = c->gameObject()->layer;
  return layer < 0 || layer > 31 || (layerMask & (1 << layer)) != 0;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  int mask;
  QueryTriggers triggers;
  RayCallback(const btVector3& a, const btVector3& b, int m, QueryTriggers t)
      : ClosestRayResultCallback(a, b), mask(m), triggers(t) {}
  // Replaces Bullet's own group and mask test without calling it, which is why a collider's
  // contact tags have no effect on rays.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A ray that starts inside a volume reports it at distance zero; that volume is the
    // caster's own body or what it stands in, never an obstacle ahead.
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  std::vector<Collider*> found;
  const btCollisionObject* probe;
  int mask;
  QueryTriggers triggers;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != probe && Accept(o, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet can report points that are still a small gap apart; only touching or penetrating ones
    // count.
    if (cp.getDistance() > 0.f) return 0;
    // The probe may arrive on either side of the pair, so the found object is whichever one is not
    // the probe.
    const btCollisionObject* o = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = ColliderOf(o);
    // One collider can yield several contact points but is listed once.
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, QueryTriggers triggers) {
  // Clears results left from an earlier cast, so a miss leaves a null collider and an empty tag.
  hit = RaycastHit{};
  float len = glm::length(direction);
  // Written as a negation so that a NaN distance is refused too.
  if (len < 1e-9f || !(maxDistance > 0.f)) return false;
  PhysicsWorld& pw = PhysicsWorld::Instance();
  pw.SyncTransforms();
  glm::vec3 dir = direction / len;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCallback cb(from, to, layerMask, triggers);
  pw.world()->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  // Never null here, since Accept turned away objects without a collider.
  hit.collider = ColliderOf(cb.m_collisionObject);
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = ToGlm(cb.m_hitNormalWorld);
  // The ray is exactly maxDistance long because dir has unit length: direction (0,0,2) with
  // maxDistance 10 and a hit at fraction 0.25 gives 2.5.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.tag = hit.collider->gameObject()->tag;
  return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
  PhysicsWorld& pw = PhysicsWorld::Instance();
  pw.SyncTransforms();
  // A zero or negative radius becomes a tiny sphere, so the query acts as a point test.
  btSphereShape sphere(std::max(1e-4f, radius));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb;
  cb.probe = &probe;
  cb.mask = layerMask;
  cb.triggers = triggers;
  pw.world()->contactTest(&probe, cb);
  // Bullet's visiting order depends on its tree, so sorting by serial gives callers a repeatable
  // order.
  std::sort(cb.found.begin(), cb.found.end(),
            [](Collider* a, Collider* b) { return a->body()->serial < b->body()->serial; });
  return cb.found;
}

void Physics::SyncTransforms() { PhysicsWorld::Instance().SyncTransforms(); }
int Physics::ColliderCount() { return PhysicsWorld::Instance().count(); }

}  // namespace engine

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>

#include "engine/physics/Body.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

bool IsTrigger(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// The step finds trigger pairs itself (see FixedStep), so the broadphase keeps no pairs: a
// dense crowd of solid bodies overlaps everywhere, and none of those overlaps matters.
struct NoPairs : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override { return false; }
};

bool Pairable(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
  return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) && (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
}

// Confirms a bounding-box pair with the narrow phase: any point at or below zero distance.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0.f) touching = true;
    return 0;
  }
};

// Closest blocking surface of a sweep; surfaces the shape moves away from do not block, so a
// mover touching a wall can always leave it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  const std::string& tag;
  btVector3 motion;
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s, const std::string& t)
      : ClosestConvexResultCallback(from, to), self(s), tag(t), motion(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || IsTrigger(o)) return false;
    Collider* c = ColliderOf(o);
    return c && c->gameObject()->tag == tag;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(motion) >= 0.f) return 1.f;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// Up to this many blockers of a tag, a sweep tests them directly; up to this many colliders
// of the tags a trigger pairs with, the trigger's pairs are found the same way.
constexpr size_t kDirectSweepMax = 64;

struct PairKey {
  uint64_t a, b;
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

struct PairRec {
  Ref<Collider> a, b;
};

// Touching pairs, kept sorted by key: a step builds the new list and walks both together.
using PairList = std::vector<std::pair<PairKey, PairRec>>;

void Deliver(Collider* to, Collider* other, bool enter) {
  GameObject* go = to->gameObject();
  std::vector<Ref<Component>> comps;
  for (auto& c : go->components()) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    if (enter) SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
    else SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
  }
}

}  // namespace

uint32_t TagBit(const std::string& tag) {
  static std::vector<std::string> tags;
  for (size_t i = 0; i < tags.size(); ++i)
    if (tags[i] == tag) return 1u << i;
  if (tags.size() < 30) {
    tags.push_back(tag);
    return 1u << (tags.size() - 1);
  }
  return 1u << 30;
}

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB, every
// page touched when the free lists are linked). Pairs here are tested one at a time and
// dropped, so a few hundred cover a battle; past them Bullet allocates from the heap, with
// the same results.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{SmallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  NoPairs filter;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<Collider*> colliders;
  // The solid colliders of each tag bit, in creation order: a mover's sweep against level
  // geometry tests these few directly instead of walking a broadphase full of monsters.
  std::unordered_map<uint32_t, std::vector<Collider*>> solids;
  // Every collider in the world by its tag bit, and the triggers among them (unordered:
  // each knows its slot, see Body).
  std::array<std::vector<Collider*>, 32> members;
  std::vector<Collider*> triggers;
  PairList touching;
  PairList now;  // reused every step
  std::vector<PairRec> pendingExits;  // pairs broken by a collider leaving the world
  // Colliders joined since the last full sync: code that creates one usually sets its size
  // or trigger flag right after adding it, so the next mover's sweep syncs them. A sweep
  // through the broadphase syncs everything first, as the pairs it walks may have moved.
  std::vector<Ref<Collider>> joined;
  bool partlySynced = false;
  // Colliders moved since their broadphase boxes were updated. A mover's own box matters to
  // nobody during its sweep (blockers are tested directly), so boxes are updated once, before
  // whatever reads the broadphase (pairs, rays, overlaps, a sweep through the broadphase),
  // rather than at every move.
  std::vector<Collider*> stale;
};

PhysicsWorld& PhysicsWorld::Instance() {
  // Never freed: colliders of objects torn down at exit may still reach it.
  static PhysicsWorld* w = [] {
    auto* p = new PhysicsWorld();
    Engine::Instance().AddSystem(p);
    return p;
  }();
  return *w;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  // Moved boxes only update their leaves; nothing pairs as they move.
  impl_->broadphase.m_deferedcollide = true;
  // A walking monster's box leaves its leaf's margin at nearly every step, and each time the
  // leaf is taken out of the tree and put back (a walk down a tree of thousands of leaves).
  // Leaves stretched ahead in the direction of motion by half the box are put back a few
  // times less often; queries see a few more candidates, and the exact tests decide.
  impl_->broadphase.m_prediction = 0.5f;
}

btCollisionWorld* PhysicsWorld::world() { return &impl_->world; }
int PhysicsWorld::count() const { return static_cast<int>(impl_->colliders.size()); }

namespace {
// World pose and scale of a collider's object; roots (most movers) skip the parent walk.
struct Pose {
  glm::vec3 center;
  glm::quat rotation;
  glm::vec3 scale;
};
bool ChainUnchanged(const Collider::Body& b, const Transform* t, const glm::vec3& offset) {
  if (offset != b.chainOffset) return false;
  size_t i = 0;
  for (; t; t = t->parent(), ++i) {
    if (i == b.chain.size()) return false;
    const Collider::Body::Link& l = b.chain[i];
    if (l.t != t || l.position != t->localPosition || l.rotation != t->localRotation || l.scale != t->localScale)
      return false;
  }
  return i == b.chain.size();
}

Pose PoseOf(const Collider* c) {
  const Transform* t = c->transform();
  if (!t->parent()) {
    return {t->localPosition + t->localRotation * (t->localScale * c->center), t->localRotation, t->localScale};
  }
  Collider::Body& b = *c->body();
  if (ChainUnchanged(b, t, c->center)) return {b.chainCenter, b.chainRotation, b.chainScale};
  const Pose pose{c->worldCenter(), t->rotation(), t->lossyScale()};
  b.chain.clear();
  for (const Transform* p = t; p; p = p->parent()) b.chain.push_back({p, p->localPosition, p->localScale, p->localRotation});
  b.chainOffset = c->center;
  b.chainCenter = pose.center;
  b.chainRotation = pose.rotation;
  b.chainScale = pose.scale;
  return pose;
}

size_t GroupIndex(uint32_t group) { return static_cast<size_t>(std::countr_zero(group)) & 31u; }

// Adds to a list where order does not matter; the slot is kept for a constant-time removal.
void Enlist(std::vector<Collider*>& v, Collider* c, size_t& slot) {
  slot = v.size();
  v.push_back(c);
}
void Unlist(std::vector<Collider*>& v, size_t slot, size_t Collider::Body::*which) {
  Collider* last = v.back();
  v[slot] = last;
  last->body()->*which = slot;
  v.pop_back();
}

void AddToWorld(PhysicsWorld::Impl& impl, Collider* c) {
  Collider::Body* b = c->body();
  impl.world.addCollisionObject(&b->object, static_cast<int>(b->group), static_cast<int>(b->mask));
  Enlist(impl.members[GroupIndex(b->group)], c, b->memberSlot);
  if (b->trigger) {
    Enlist(impl.triggers, c, b->triggerSlot);
    return;
  }
  auto& v = impl.solids[b->group];
  auto later = [](const Collider* x, const Collider* y) { return x->body()->serial < y->body()->serial; };
  v.insert(std::upper_bound(v.begin(), v.end(), c, later), c);
}

// Undoes AddToWorld's lists (the caller takes the object out of Bullet's world).
void Forget(PhysicsWorld::Impl& impl, Collider* c) {
  Collider::Body* b = c->body();
  Unlist(impl.members[GroupIndex(b->group)], b->memberSlot, &Collider::Body::memberSlot);
  if (b->trigger) {
    Unlist(impl.triggers, b->triggerSlot, &Collider::Body::triggerSlot);
    return;
  }
  auto it = impl.solids.find(b->group);
  if (it == impl.solids.end()) return;
  it->second.erase(std::remove(it->second.begin(), it->second.end(), c), it->second.end());
}

// Pose and shape from the transform.
void SyncPose(PhysicsWorld::Impl& impl, Collider* c) {
  btCollisionWorld& world = impl.world;
  Collider::Body* b = c->body();
  const Pose pose = PoseOf(c);
  glm::vec4 key = c->ShapeKey(pose.scale);
  bool trigger = c->isTrigger;
  auto tr = [&] {
    return btTransform(btQuaternion(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w),
                       ToBt(pose.center));
  };
  bool rebuild = !b->shape || key != b->shapeKey;
  const std::string& tag = c->gameObject()->tag;
  const bool refilter = b->group == 0 || b->mask != c->contactMask() || tag != b->tag;
  if (rebuild || trigger != b->trigger || refilter) {
    // A new shape, a changed trigger flag or pairing filter invalidates cached pairs:
    // re-add the object.
    if (b->inWorld) {
      world.removeCollisionObject(&b->object);
      Forget(impl, c);
    }
    if (refilter) {
      b->tag = tag;
      b->group = TagBit(tag);
      b->mask = c->contactMask();
    }
    if (rebuild) {
      b->shape = c->MakeShape(pose.scale);
      b->shapeKey = key;
      b->object.setCollisionShape(b->shape.get());
    }
    b->trigger = trigger;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->object.setCollisionFlags(flags);
    b->object.setWorldTransform(tr());
    b->center = pose.center;
    b->rotation = pose.rotation;
    if (b->inWorld) AddToWorld(impl, c);
    return;
  }
  if (pose.center == b->center && pose.rotation == b->rotation) return;
  b->center = pose.center;
  b->rotation = pose.rotation;
  b->object.setWorldTransform(tr());
  if (b->inWorld && !b->boundsStale) {
    b->boundsStale = true;
    impl.stale.push_back(c);
  }
}

void FlushBounds(PhysicsWorld::Impl& impl) {
  for (Collider* c : impl.stale) {
    Collider::Body* b = c->body();
    b->boundsStale = false;
    if (b->inWorld) impl.world.updateSingleAabb(&b->object);
  }
  impl.stale.clear();
}
}  // namespace

namespace {
// Records the pair if the two are allowed to pair and their shapes touch. The narrow phase
// gets the pair in the broadphase's own order (proxy creation order), as a pair cache would
// hand it over.
void TestPair(PhysicsWorld::Impl& impl, btCollisionObject* oa, btCollisionObject* ob, PairList& now) {
  const btBroadphaseProxy* pa = oa->getBroadphaseHandle();
  const btBroadphaseProxy* pb = ob->getBroadphaseHandle();
  if (!Pairable(pa, pb)) return;
  if (pa->m_uniqueId > pb->m_uniqueId) std::swap(oa, ob);
  TouchCallback cb;
  impl.world.contactPairTest(oa, ob, cb);
  if (!cb.touching) return;
  Collider* a = ColliderOf(oa);
  Collider* b = ColliderOf(ob);
  if (a->body()->serial > b->body()->serial) std::swap(a, b);
  now.push_back({PairKey{a->body()->serial, b->body()->serial}, PairRec{a, b}});
}

// The touching pairs of one trigger. Its box is tested against the colliders of the tags it
// pairs with when they are few (a damage volume that looks for the hero), otherwise against
// the broadphase's tree. A pair of two triggers is taken from the older one's side.
void FindTouches(PhysicsWorld::Impl& impl, Collider* t, PairList& now) {
  btCollisionObject* self = &t->body()->object;
  const btBroadphaseProxy* p = self->getBroadphaseHandle();
  const uint64_t serial = t->body()->serial;
  auto consider = [&](btCollisionObject* o) {
    if (o == self) return;
    const Collider* c = ColliderOf(o);
    if (c->body()->trigger && c->body()->serial < serial) return;
    TestPair(impl, self, o, now);
  };
  const uint32_t mask = t->body()->mask;
  size_t few = 0;
  for (uint32_t bits = mask; bits && few <= kDirectSweepMax; bits &= bits - 1)
    few += impl.members[GroupIndex(bits & -bits)].size();
  if (few <= kDirectSweepMax) {
    for (uint32_t bits = mask; bits; bits &= bits - 1)
      for (Collider* c : impl.members[GroupIndex(bits & -bits)]) {
        const btBroadphaseProxy* q = c->body()->object.getBroadphaseHandle();
        if (TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, q->m_aabbMin, q->m_aabbMax)) consider(&c->body()->object);
      }
    return;
  }
  struct Leaves : btDbvt::ICollide {
    decltype(consider)& f;
    explicit Leaves(decltype(consider)& g) : f(g) {}
    void Process(const btDbvtNode* leaf) override {
      f(static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject));
    }
  } leaves(consider);
  const btDbvtVolume box = btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax);
  for (btDbvt& set : impl.broadphase.m_sets) set.collideTV(set.m_root, box, leaves);
}
}  // namespace

void PhysicsWorld::Add(Collider* c) {
  Collider::Body* b = c->body();
  if (b->inWorld) return;
  SyncPose(*impl_, c);
  AddToWorld(*impl_, c);
  b->inWorld = true;
  impl_->colliders.push_back(c);
  impl_->joined.emplace_back(c);
}

void PhysicsWorld::Remove(Collider* c) {
  Collider::Body* b = c->body();
  if (!b->inWorld) return;
  impl_->world.removeCollisionObject(&b->object);
  Forget(*impl_, c);
  b->inWorld = false;
  if (b->boundsStale) {
    b->boundsStale = false;
    auto& s = impl_->stale;
    s.erase(std::remove(s.begin(), s.end(), c), s.end());
  }
  auto& v = impl_->colliders;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  // Whatever it was touching gets its exit at the next step.
  auto& t = impl_->touching;
  t.erase(std::remove_if(t.begin(), t.end(),
                         [&](const std::pair<PairKey, PairRec>& p) {
                           if (p.second.a.get() != c && p.second.b.get() != c) return false;
                           impl_->pendingExits.push_back(p.second);
                           return true;
                         }),
          t.end());
}

void PhysicsWorld::SyncTransforms() {
  // A walk over thousands of colliders waits on memory, not on arithmetic: each collider's
  // object, Bullet side and transform are fetched a few colliders ahead.
  const std::vector<Collider*>& all = impl_->colliders;
  constexpr size_t kAhead = 4;
  for (size_t i = 0; i < all.size(); ++i) {
    if (i + 2 * kAhead < all.size()) __builtin_prefetch(all[i + 2 * kAhead]);
    if (i + kAhead < all.size()) {
      const Collider* next = all[i + kAhead];
      __builtin_prefetch(next->body());
      __builtin_prefetch(next->gameObject());
      __builtin_prefetch(next->transform());
    }
    SyncPose(*impl_, all[i]);
  }
  FlushBounds(*impl_);
  impl_->joined.clear();
  impl_->partlySynced = false;
}

void PhysicsWorld::SyncOne(Collider* c) {
  if (!impl_->joined.empty()) {
    // New colliders may be blockers: their boxes must be right for the sweep.
    for (auto& r : impl_->joined)
      if (Collider* j = r.get(); j && j->body()->inWorld) {
        SyncPose(*impl_, j);
        if (j->body()->boundsStale) impl_->world.updateSingleAabb(&j->body()->object);
      }
    impl_->joined.clear();
    impl_->partlySynced = true;
  }
  if (c->body()->inWorld) SyncPose(*impl_, c);
}

void PhysicsWorld::FixedStep(float) {
  SyncTransforms();
  // The broadphase's own pair pass would also rebalance its tree a little each step.
  impl_->broadphase.m_sets[0].optimizeIncremental(1);
  PairList& now = impl_->now;
  now.clear();
  for (Collider* t : impl_->triggers) FindTouches(*impl_, t, now);
  std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

  // Take this step's changes first, then call game code (which may add or remove colliders).
  std::vector<PairRec> exits = std::move(impl_->pendingExits);
  impl_->pendingExits.clear();
  std::vector<PairRec> enters;
  PairList& was = impl_->touching;
  size_t i = 0, j = 0;
  while (i < was.size() || j < now.size()) {
    if (j == now.size() || (i < was.size() && was[i].first < now[j].first)) {
      exits.push_back(was[i++].second);
    } else if (i == was.size() || now[j].first < was[i].first) {
      enters.push_back(now[j++].second);
    } else {
      ++i, ++j;
    }
  }
  std::swap(impl_->touching, now);

  for (auto& rec : exits) {
    Collider* a = rec.a.get();
    Collider* b = rec.b.get();
    if (!a || !b) continue;  // a destroyed side has nobody left to tell, nor anything to pass
    Deliver(a, b, false);
    if (rec.a.get() && rec.b.get()) Deliver(b, a, false);
  }
  for (auto& rec : enters) {
    Collider* a = rec.a.get();
    Collider* b = rec.b.get();
    // An earlier callback of this step may have switched one side off already.
    if (!a || !b || !a->body()->inWorld || !b->body()->inWorld) continue;
    Deliver(a, b, true);
    if (rec.a.get() && rec.b.get()) Deliver(b, a, true);
  }
}

PhysicsWorld::SweepHit PhysicsWorld::Sweep(const btConvexShape* shape, const glm::vec3& from, const glm::vec3& to,
                                           const Collider* self, const std::string& tag) {
  SweepHit out;
  if (from == to) return out;
  btTransform a(btQuaternion::getIdentity(), ToBt(from));
  btTransform b(btQuaternion::getIdentity(), ToBt(to));
  SweepCallback cb(a.getOrigin(), b.getOrigin(), self ? &self->body()->object : nullptr, tag);
  auto solids = impl_->solids.find(TagBit(tag));
  if (solids != impl_->solids.end() && solids->second.size() <= kDirectSweepMax) {
    // What the broadphase would find, tested one by one: the path of the shape's centre
    // against each blocker's box grown by the shape's extent, then the exact sweep.
    btVector3 shapeMin, shapeMax;
    shape->getAabb(btTransform(a.getBasis()), shapeMin, shapeMax);
    for (Collider* c : solids->second) {
      if (cb.m_closestHitFraction == 0.f) break;  // nothing can come closer
      btCollisionObject* o = &c->body()->object;
      if (!cb.needsCollision(o->getBroadphaseHandle())) continue;
      const btBroadphaseProxy* p = o->getBroadphaseHandle();
      btVector3 min = p->m_aabbMin, max = p->m_aabbMax;
      AabbExpand(min, max, shapeMin, shapeMax);
      btScalar lambda = 1.f;
      btVector3 normal;
      if (!btRayAabb(a.getOrigin(), b.getOrigin(), min, max, lambda, normal)) continue;
      btCollisionWorld::objectQuerySingle(shape, a, b, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0.f);
    }
  } else {
    if (impl_->partlySynced) SyncTransforms();
    FlushBounds(*impl_);
    impl_->world.convexSweepTest(shape, a, b, cb, 0.f);
  }
  if (!cb.hasHit()) return out;
  out.hit = true;
  out.fraction = cb.m_closestHitFraction;
  out.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  return out;
}

}  // namespace engine

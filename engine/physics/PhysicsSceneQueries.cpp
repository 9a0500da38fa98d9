// Ray casts, sphere casts and sphere overlaps. Bullet finds the candidates; layer masks, the
// trigger choice and compound children are sorted out here, per hit.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

namespace {

struct QueryHit {
  int collider = -1;
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

/// The part of a compound a hit came from (Bullet puts the child index in the triangle slot).
int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct RayCollector : public btCollisionWorld::RayResultCallback {
  RayCollector(const PhysicsScene& s, uint32_t mask, bool triggers, std::vector<QueryHit>* all)
      : scene(s), layerMask(mask), hitTriggers(triggers), hits(all) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return scene.queryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int id = scene.colliderAt(r.m_collisionObject, childOf(r.m_localShapeInfo));
    if (id < 0 || !scene.queryAccepts(id, layerMask, hitTriggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (hits) {
      hits->push_back({id, r.m_hitFraction, n, {}});
      return m_closestHitFraction;  // keep looking: every hit is wanted
    }
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    best = {id, r.m_hitFraction, n, {}};
    return r.m_hitFraction;
  }
  const PhysicsScene& scene;
  uint32_t layerMask;
  bool hitTriggers;
  std::vector<QueryHit>* hits;
  QueryHit best;
};

struct SweepCollector : public btCollisionWorld::ConvexResultCallback {
  SweepCollector(const PhysicsScene& s, uint32_t mask, bool triggers) : scene(s), layerMask(mask), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return scene.queryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Bullet reports a collider the sphere already overlaps as a hit at the start; casts skip those.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    int id = scene.colliderAt(r.m_hitCollisionObject, childOf(r.m_localShapeInfo));
    if (id < 0 || !scene.queryAccepts(id, layerMask, hitTriggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    best = {id, r.m_hitFraction, n, r.m_hitPointLocal};  // Bullet gives this point in world space
    return r.m_hitFraction;
  }
  const PhysicsScene& scene;
  uint32_t layerMask;
  bool hitTriggers;
  QueryHit best;
};

struct OverlapCollector : public btCollisionWorld::ContactResultCallback {
  OverlapCollector(const PhysicsScene& s, const btCollisionObject& p, uint32_t mask, bool triggers, uint32_t stamp,
                   std::vector<Collider*>& o)
      : scene(s), probe(p), layerMask(mask), hitTriggers(triggers), queryStamp(stamp), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return scene.queryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    bool probeFirst = w0->getCollisionObject() == &probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    int id = scene.colliderAt(other, probeFirst ? index1 : index0);
    if (id < 0 || !scene.queryAccepts(id, layerMask, hitTriggers)) return 0;
    const ColliderRecord& c = scene.colliderRecords[static_cast<size_t>(id)];
    if (c.queryStamp == queryStamp) return 0;
    c.queryStamp = queryStamp;
    out.push_back(c.component);
    return 0;
  }
  const PhysicsScene& scene;
  const btCollisionObject& probe;
  uint32_t layerMask;
  bool hitTriggers;
  uint32_t queryStamp;
  std::vector<Collider*>& out;
};

bool resolveTriggers(QueryTriggerInteraction q, bool global) {
  if (q == QueryTriggerInteraction::Ignore) return false;
  if (q == QueryTriggerInteraction::Collide) return true;
  return global;
}

/// The cast's unit direction and length; false for a zero direction or a length that is not positive.
bool castLine(Vector3 direction, float maxDistance, btVector3& dir, btScalar& length) {
  Vector3 d = direction.normalized();
  if (d.sqrMagnitude() == 0) return false;
  length = std::min(maxDistance, PhysicsLayers::kMaxQueryDistance);
  if (!(length > 0)) return false;
  dir = toBt(d);
  return true;
}

void fillHit(const PhysicsScene& scene, const QueryHit& h, const btVector3& from, const btVector3& to, btScalar length,
             RaycastHit& hit) {
  const ColliderRecord& c = scene.colliderRecords[static_cast<size_t>(h.collider)];
  hit.point = fromBt(from.lerp(to, h.fraction));
  hit.normal = fromBt(h.normal.fuzzyZero() ? h.normal : h.normal.normalized());
  hit.distance = h.fraction * length;
  hit.collider = c.component;
  hit.rigidbody = c.body >= 0 ? scene.bodyRecords[static_cast<size_t>(c.body)].component : nullptr;
}

}  // namespace

bool PhysicsScene::raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) const {
  btVector3 dir;
  btScalar length;
  if (!castLine(direction, maxDistance, dir, length)) return false;
  btVector3 from = toBt(origin);
  btVector3 to = from + dir * length;
  RayCollector cb(*this, static_cast<uint32_t>(layerMask), resolveTriggers(triggers, queriesHitTriggers_), nullptr);
  dynamics_->rayTest(from, to, cb);
  if (cb.best.collider < 0) return false;
  if (hit) fillHit(*this, cb.best, from, to, length, *hit);
  return true;
}

size_t PhysicsScene::raycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out, float maxDistance,
                                int layerMask, QueryTriggerInteraction triggers) const {
  out.clear();
  btVector3 dir;
  btScalar length;
  if (!castLine(direction, maxDistance, dir, length)) return 0;
  btVector3 from = toBt(origin);
  btVector3 to = from + dir * length;
  std::vector<QueryHit> hits;
  RayCollector cb(*this, static_cast<uint32_t>(layerMask), resolveTriggers(triggers, queriesHitTriggers_), &hits);
  dynamics_->rayTest(from, to, cb);
  std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
  // A mesh reports each triangle the ray crosses; the nearest stands for the collider.
  for (size_t i = 0; i < hits.size(); ++i) {
    bool seen = false;
    for (size_t j = 0; j < i && !seen; ++j) seen = hits[j].collider == hits[i].collider;
    if (seen) continue;
    out.emplace_back();
    fillHit(*this, hits[i], from, to, length, out.back());
  }
  return out.size();
}

bool PhysicsScene::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) const {
  if (!(radius > 0)) return raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
  btVector3 dir;
  btScalar length;
  if (!castLine(direction, maxDistance, dir, length)) return false;
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), toBt(origin));
  btTransform to(btQuaternion::getIdentity(), toBt(origin) + dir * length);
  SweepCollector cb(*this, static_cast<uint32_t>(layerMask), resolveTriggers(triggers, queriesHitTriggers_));
  dynamics_->convexSweepTest(&sphere, from, to, cb);
  if (cb.best.collider < 0) return false;
  QueryHit best = cb.best;
  fillHit(*this, best, from.getOrigin(), to.getOrigin(), length, hit);
  hit.point = fromBt(best.point);
  return true;
}

size_t PhysicsScene::overlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, int layerMask,
                                   QueryTriggerInteraction triggers) const {
  out.clear();
  if (!(radius >= 0)) return 0;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  OverlapCollector cb(*this, probe, static_cast<uint32_t>(layerMask), resolveTriggers(triggers, queriesHitTriggers_),
                      ++queryStamp_, out);
  dynamics_->contactTest(&probe, cb);
  return out.size();
}

}  // namespace engine::physics_detail

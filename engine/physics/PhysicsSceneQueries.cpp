// Ray casts, sphere casts and sphere overlaps. Bullet's broadphase finds the candidates; layer masks,
// the trigger choice and compound children are sorted out here, per hit.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeCast.h"

namespace engine::physics_detail {

namespace {

// One accepted hit in world space. A collider of -1 means nothing was hit, and callers test for
// that before using the rest. The fraction runs from 0 to 1 along the full cast length, so hits
// from different shapes can be compared directly.
struct QueryHit {
  int collider = -1;
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

/// The part of a compound a hit came from (Bullet puts the child index in the triangle slot).
int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Gathers ray hits from Bullet's own mesh test. With a list it stores each accepted hit; without
// one it keeps only the nearest in best. It leaves the point at zero in both modes, and withPoint
// works it out afterwards.
struct RayCollector : public btCollisionWorld::RayResultCallback {
  RayCollector(const PhysicsScene& s, uint32_t mask, bool triggers, std::vector<QueryHit>* all)
      : scene(s), layerMask(mask), hitTriggers(triggers), hits(all) {
    // Triangles facing away from the ray are ignored, so a ray that starts inside a closed mesh
    // leaves it without a hit.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return scene.queryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int id = scene.colliderAt(r.m_collisionObject, childOf(r.m_localShapeInfo));
    // Handing back the unchanged closest fraction drops this hit without shortening the ray, so
    // something behind a filtered collider can still be found.
    if (id < 0 || !scene.queryAccepts(id, layerMask, hitTriggers)) return m_closestHitFraction;
    // A local normal only needs the object's rotation; a direction has no position to translate.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (hits) {
      hits->push_back({id, r.m_hitFraction, n, {}});
      return m_closestHitFraction;  // keep looking: every hit is wanted
    }
    m_collisionObject = r.m_collisionObject;
    // Shortening the ray here makes Bullet offer only nearer hits from now on, which is why best
    // can be overwritten without a comparison.
    m_closestHitFraction = r.m_hitFraction;
    best = {id, r.m_hitFraction, n, {}};
    return r.m_hitFraction;
  }
  const PhysicsScene& scene;
  uint32_t layerMask;
  bool hitTriggers;
  // Null selects nearest-hit mode. The list belongs to the caller and must outlive the collector.
  std::vector<QueryHit>* hits;
  QueryHit best;
};

// Sphere counterpart of RayCollector. It knows only the nearest hit, which is enough because
// sphereCast is the one query that passes a radius and it never asks for all hits.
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
    // As with rays, the smaller fraction limits the rest of the sweep, so a later hit has to be
    // nearer to replace this one.
    m_closestHitFraction = r.m_hitFraction;
    best = {id, r.m_hitFraction, n, r.m_hitPointLocal};  // Bullet gives this point in world space
    return r.m_hitFraction;
  }
  const PhysicsScene& scene;
  uint32_t layerMask;
  bool hitTriggers;
  QueryHit best;
};

// Turns the contact points between the probe and the world into a list of distinct colliders. One
// collider can produce several points, so a stamp on its record tells whether it is already
// listed.
struct OverlapCollector : public btCollisionWorld::ContactResultCallback {
  OverlapCollector(const PhysicsScene& s, const btCollisionObject& p, uint32_t mask, bool triggers, uint32_t stamp,
                   std::vector<Collider*>& o)
      : scene(s), probe(p), layerMask(mask), hitTriggers(triggers), queryStamp(stamp), out(o) {}
  // Rejects whole objects before any contact is computed. The colliders of one compound can differ
  // in layer or trigger state, so addSingleResult checks again for the particular collider.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return scene.queryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance is a gap: Bullet also reports pairs that are merely close. Exactly
    // touching, at 0, counts as overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe may be on either side of the pair, and the child index has to be taken from the
    // same side as the other object.
    bool probeFirst = w0->getCollisionObject() == &probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    int id = scene.colliderAt(other, probeFirst ? index1 : index0);
    if (id < 0 || !scene.queryAccepts(id, layerMask, hitTriggers)) return 0;
    const ColliderRecord& c = scene.colliderRecords[static_cast<size_t>(id)];
    // With query stamp 7, the first contact finds an older stamp, writes 7 and lists the collider;
    // its second contact finds 7 and stops here.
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

/// Walks the broadphase along a ray (or a sphere's path) and tests each candidate in closed
/// form; Bullet's own casts (iterative, several times slower) are kept for meshes.
class CastVisitor : public btBroadphaseRayCallback {
 public:
  // dir must have unit length and length must be positive, as castLine ensures: distances are
  // measured along dir and later divided by length. A radius of 0 means a ray, and a null list
  // means nearest hit only.
  CastVisitor(const PhysicsScene& s, const btVector3& from, const btVector3& dir, btScalar length, btScalar radius,
              uint32_t mask, bool triggers, std::vector<QueryHit>* all)
      : scene_(s), from_(from), dir_(dir), length_(length), radius_(radius), mask_(mask), triggers_(triggers),
        all_(all) {
    for (int i = 0; i < 3; ++i) {
      // The broadphase box test multiplies by these inverses. An axis the ray does not move along
      // gets a huge value instead of a division by zero: dir (0, 0, -1) gives (large, large, -1)
      // and signs (0, 0, 1).
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // Stays at the full length even after a hit, so candidates further on are still visited; test
    // narrows the search instead.
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!scene_.queryMayHit(o, mask_, triggers_)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      // Each child is tested as a separate shape in its own world pose, and its index identifies
      // the collider it belongs to. A plain shape passes -1.
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        test(o, *compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
    } else {
      test(o, *shape, o->getWorldTransform(), -1);
    }
    return true;
  }

  const QueryHit& best() const { return best_; }

 private:
  void test(const btCollisionObject* o, const btCollisionShape& shape, const btTransform& pose, int child) {
    int id = scene_.colliderAt(o, child);
    if (id < 0 || !scene_.queryAccepts(id, mask_, triggers_)) return;
    // In nearest mode nothing beyond the current best matters. With length 100 and a best fraction
    // of 0.25, the next shape is searched only up to 25.
    btScalar reach = all_ || best_.collider < 0 ? length_ : best_.fraction * length_;
    ShapeCastHit h;
    ShapeCastResult r = castShape(shape, pose, from_, dir_, reach, radius_, h);
    if (r == ShapeCastResult::Unsupported) return fallback(o, shape, pose);
    // Divides by the full length rather than by reach; otherwise fractions found with different
    // reaches could not be compared.
    if (r == ShapeCastResult::Hit) take({id, h.distance / length_, h.normal, h.point});
  }

  // In nearest mode only a strictly smaller fraction wins, so of two equal hits the first one
  // visited stays.
  void take(const QueryHit& h) {
    if (all_) all_->push_back(h);
    else if (best_.collider < 0 || h.fraction < best_.fraction) best_ = h;
  }

  // Runs Bullet's single-object test on just this shape and pose, which for a compound is the
  // child and not the whole object. It covers the full length and not the shortened reach, so
  // results still go through take to be compared with the current best.
  void fallback(const btCollisionObject* o, const btCollisionShape& shape, const btTransform& pose) {
    auto* object = const_cast<btCollisionObject*>(o);
    btTransform from(btQuaternion::getIdentity(), from_);
    btTransform to(btQuaternion::getIdentity(), from_ + dir_ * length_);
    if (radius_ > 0) {
      btSphereShape sphere(radius_);
      SweepCollector cb(scene_, mask_, triggers_);
      btCollisionWorld::objectQuerySingle(&sphere, from, to, object, &shape, pose, cb, 0);
      if (cb.best.collider >= 0) take(cb.best);
      return;
    }
    std::vector<QueryHit> hits;
    // Only one of the two outputs is filled: the list when all hits are wanted, otherwise cb.best.
    RayCollector cb(scene_, mask_, triggers_, all_ ? &hits : nullptr);
    btCollisionWorld::rayTestSingle(from, to, object, &shape, pose, cb);
    for (QueryHit& h : hits) take(withPoint(h));
    if (!all_ && cb.best.collider >= 0) take(withPoint(cb.best));
  }

  // For rays only, since a sphere's contact point is off its centre line. A fraction of 0.25 on a
  // cast of length 40 gives the point 10 units along dir.
  QueryHit withPoint(QueryHit h) const {
    h.point = from_ + dir_ * (h.fraction * length_);
    return h;
  }

  const PhysicsScene& scene_;
  btVector3 from_, dir_;
  btScalar length_, radius_;
  uint32_t mask_;
  bool triggers_;
  std::vector<QueryHit>* all_;
  QueryHit best_;
};

// An explicit Ignore or Collide overrides the scene-wide setting; any other value falls back to
// it.
bool resolveTriggers(QueryTriggerInteraction q, bool global) {
  if (q == QueryTriggerInteraction::Ignore) return false;
  if (q == QueryTriggerInteraction::Collide) return true;
  return global;
}

/// The cast's unit direction and length; false for a zero direction or a length that is not positive.
bool castLine(Vector3 direction, float maxDistance, btVector3& dir, btScalar& length) {
  Vector3 d = direction.normalized();
  if (d.sqrMagnitude() == 0) return false;
  // The cap turns an infinite maxDistance into a finite end point for the broadphase.
  length = std::min(maxDistance, PhysicsLayers::kMaxQueryDistance);
  // Written as a negation so that NaN is refused along with zero and negative lengths.
  if (!(length > 0)) return false;
  dir = toBt(d);
  return true;
}

// length must be the one used for the cast, because the fraction is relative to it. The rigidbody
// is null for a collider that has no body.
void fillHit(const PhysicsScene& scene, const QueryHit& h, btScalar length, RaycastHit& hit) {
  const ColliderRecord& c = scene.colliderRecords[static_cast<size_t>(h.collider)];
  hit.point = fromBt(h.point);
  // A near-zero normal is passed on as it is, since normalizing it would divide by almost nothing.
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
  CastVisitor visit(*this, from, dir, length, 0, static_cast<uint32_t>(layerMask),
                    resolveTriggers(triggers, queriesHitTriggers_), nullptr);
  broadphase_->rayTest(from, from + dir * length, visit);
  if (visit.best().collider < 0) return false;
  // A null hit asks only whether something is in the way. On a miss the caller's hit is left
  // untouched.
  if (hit) fillHit(*this, visit.best(), length, *hit);
  return true;
}

size_t PhysicsScene::raycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out, float maxDistance,
                                int layerMask, QueryTriggerInteraction triggers) const {
  // Cleared before the line is checked, so a refused cast also leaves the list empty.
  out.clear();
  btVector3 dir;
  btScalar length;
  if (!castLine(direction, maxDistance, dir, length)) return 0;
  btVector3 from = toBt(origin);
  std::vector<QueryHit> hits;
  CastVisitor visit(*this, from, dir, length, 0, static_cast<uint32_t>(layerMask),
                    resolveTriggers(triggers, queriesHitTriggers_), &hits);
  broadphase_->rayTest(from, from + dir * length, visit);
  // The duplicate filter below relies on this order: the first entry of a collider is its nearest.
  // Sorted colliders 4, 7, 4 come out as 4, 7.
  std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
  // A mesh reports each triangle the ray crosses; the nearest stands for the collider.
  for (size_t i = 0; i < hits.size(); ++i) {
    bool seen = false;
    for (size_t j = 0; j < i && !seen; ++j) seen = hits[j].collider == hits[i].collider;
    if (seen) continue;
    out.emplace_back();
    fillHit(*this, hits[i], length, out.back());
  }
  return out.size();
}

bool PhysicsScene::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) const {
  // A zero, negative or NaN radius is treated as a plain ray.
  if (!(radius > 0)) return raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
  btVector3 dir;
  btScalar length;
  if (!castLine(direction, maxDistance, dir, length)) return false;
  btVector3 from = toBt(origin);
  CastVisitor visit(*this, from, dir, length, radius, static_cast<uint32_t>(layerMask),
                    resolveTriggers(triggers, queriesHitTriggers_), nullptr);
  // Widens the broadphase boxes by the radius. Without it, an object that the sphere grazes while
  // its centre line passes outside the box would never become a candidate.
  btVector3 grow(radius, radius, radius);
  broadphase_->rayTest(from, from + dir * length, visit, -grow, grow);
  if (visit.best().collider < 0) return false;
  fillHit(*this, visit.best(), length, hit);
  return true;
}

size_t PhysicsScene::overlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, int layerMask,
                                   QueryTriggerInteraction triggers) const {
  out.clear();
  // Refuses negative and NaN radii but lets 0 through, which the next line raises to a tiny sphere
  // so that a point query still has a shape.
  if (!(radius >= 0)) return 0;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  // A fresh stamp per call makes all marks from earlier queries stale without clearing them. The
  // marks live in the shared collider records, so two overlap queries must not run at the same
  // time, even though the method is const.
  OverlapCollector cb(*this, probe, static_cast<uint32_t>(layerMask), resolveTriggers(triggers, queriesHitTriggers_),
                      ++queryStamp_, out);
  dynamics_->contactTest(&probe, cb);
  return out.size();
}

}  // namespace engine::physics_detail

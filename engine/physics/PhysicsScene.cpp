#include "engine/physics/PhysicsScene.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

// Bullet calls this when two bounding boxes start to overlap. A proxy's client object is the
// collision object it was made for, which is where the tag is read from.
struct PhysicsScene::Filter : public btOverlapFilterCallback {
  explicit Filter(const PhysicsScene& s) : scene(s) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return scene.shouldPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                            static_cast<const btCollisionObject*>(b->m_clientObject));
  }
  const PhysicsScene& scene;
};

struct PhysicsScene::Dispatcher : public btCollisionDispatcher {
  Dispatcher(btCollisionConfiguration* config, PhysicsScene& s) : btCollisionDispatcher(config), scene(s) {
    setNearCallback(&PhysicsScene::nearCallback);
  }
  PhysicsScene& scene;
};

// A trigger sphere against another sphere needs no contact manifold: Bullet's own sphere test
// clears the manifold and measures the two centres afresh every step, so the same measure here
// gives the same contacts without the manifold's upkeep. Everything else goes through Bullet.
void PhysicsScene::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (a->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
      b->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
      ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
      !pair.m_algorithm) {
    static_cast<Dispatcher&>(dispatcher).scene.touchSpheres(a, b, dispatcher.needsCollision(a, b));
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

PhysicsScene::PhysicsScene(World& world)
    : world_(world),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<Dispatcher>(config_.get(), *this)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get())),
      filter_(std::make_unique<Filter>(*this)) {
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
  // Static objects rest asleep and are re-boxed only when moved; Bullet need not re-box them every step.
  dynamics_->setForceUpdateAllAabbs(false);
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
  for (uint32_t& mask : layerCollides_) mask = ~0u;
}

PhysicsScene::~PhysicsScene() {
  // Components normally leave first (the world destroys objects before its services); anything
  // left must be out of Bullet's world before the records that own it go.
  for (auto& c : colliderRecords)
    if (c.standaloneInWorld) dynamics_->removeCollisionObject(c.object.get());
  for (int id : bodies) dynamics_->removeRigidBody(bodyRecords[static_cast<size_t>(id)].body.get());
  // Components can outlive the scene. An id of -1 marks them as not in any simulation, so they no
  // longer index these records.
  for (auto& c : colliderRecords)
    if (c.component) c.component->id_ = -1;
  for (auto& b : bodyRecords)
    if (b.component) b.component->id_ = -1;
}

// --- Settings ------------------------------------------------------------------------------

Vector3 PhysicsScene::gravity() const { return fromBt(dynamics_->getGravity()); }

void PhysicsScene::setGravity(Vector3 g) {
  dynamics_->setGravity(toBt(g));
  for (int id : dynamicBodies) bodyRecords[static_cast<size_t>(id)].body->activate(true);
}

void PhysicsScene::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Debug::LogError("Physics: ignoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                    "): layers run from 0 to 31");
    return;
  }
  // The matrix is kept symmetric by setting both rows: ignoring layers 3 and 5 clears bit 5 in row
  // 3 and bit 3 in row 5. With a equal to b the same bit is simply written twice.
  auto set = [ignore](uint32_t& mask, int bit) { mask = ignore ? (mask & ~(1u << bit)) : (mask | (1u << bit)); };
  set(layerCollides_[a], b);
  set(layerCollides_[b], a);
  // Pairs are filtered when they form, so every object pairs up afresh under the new matrix.
  for (int id : bodies) refreshBodyProxies(bodyRecords[static_cast<size_t>(id)]);
  // Triggers riding on a body were refreshed together with it just above, which leaves the static
  // colliders.
  for (auto& c : colliderRecords)
    if (c.standaloneInWorld && c.body < 0) dynamics_->refreshBroadphaseProxy(c.object.get());
}

bool PhysicsScene::getIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !layersCollide(a, b);
}

// --- What Bullet objects stand for ------------------------------------------------------------

PhysicsScene::ObjectInfo PhysicsScene::infoOf(const btCollisionObject* o) const {
  int packed = o->getUserIndex2();
  return {o->getUserIndex3(), static_cast<BodyKind>((packed >> 2) & 3), ((packed >> 4) & 1) != 0, (packed >> 5) & 31};
}

// Bits 0-1 hold the record type, 2-3 the body kind, 4 the trigger flag and 5 upwards the layer. A
// kinematic trigger collider on layer 3 packs to 2 + 4 + 16 + 96 = 118, and infoOf shifts the same
// fields back out.
void PhysicsScene::tag(btCollisionObject& o, int recordType, int body, BodyKind kind, bool trigger, int layer) {
  o.setUserIndex2(recordType | (static_cast<int>(kind) << 2) | (trigger ? 1 << 4 : 0) | (layer << 5));
  o.setUserIndex3(body);
}

void PhysicsScene::tagBody(BodyRecord& b) { tag(*b.body, kBodyObject, b.body->getUserIndex(), b.kind, false, b.layer); }

void PhysicsScene::tagStandalone(ColliderRecord& c) {
  if (!c.object) return;
  // A trigger on a body is filtered by that body's kind, so it must be tagged again whenever the
  // kind changes.
  BodyKind kind = c.body >= 0 ? bodyRecords[static_cast<size_t>(c.body)].kind : BodyKind::Static;
  tag(*c.object, kColliderObject, c.body, kind, c.trigger, c.layer);
}

bool PhysicsScene::shouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  ObjectInfo ia = infoOf(a);
  ObjectInfo ib = infoOf(b);
  if (ia.body >= 0 && ia.body == ib.body) return false;
  if (ia.kind == BodyKind::Static && ib.kind == BodyKind::Static) return false;
  // A body with no solid collider (only triggers ride on it) has nothing to touch with.
  if (a->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
      b->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
    return false;
  bool anyDynamic = ia.kind == BodyKind::Dynamic || ib.kind == BodyKind::Dynamic;
  // Bodies that cannot move each other (kinematic, frozen, static) only matter to triggers.
  if (!anyDynamic && !ia.trigger && !ib.trigger) return false;
  return layersCollide(ia.layer, ib.layer);
}

int PhysicsScene::colliderAt(const btCollisionObject* object, int childIndex) const {
  int id = object->getUserIndex();
  if (recordKind(object) == kColliderObject) return id;
  const BodyRecord& b = bodyRecords[static_cast<size_t>(id)];
  if (b.solids.size() == 1) return b.solids[0];
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < b.solids.size())
    return b.solids[static_cast<size_t>(childIndex)];
  return -1;
}

bool PhysicsScene::queryMayHit(const btCollisionObject* object, uint32_t layerMask, bool hitTriggers) const {
  size_t id = static_cast<size_t>(object->getUserIndex());
  // A coarse test: one solid on a wanted layer lets the whole body through, although another solid
  // may be on an unwanted one. queryAccepts decides for a single collider. Triggers are never
  // among the solids, so hitTriggers plays no part here.
  if (recordKind(object) == kBodyObject) return (bodyRecords[id].queryLayers & layerMask) != 0;
  return queryAccepts(static_cast<int>(id), layerMask, hitTriggers);
}

bool PhysicsScene::queryAccepts(int collider, uint32_t layerMask, bool hitTriggers) const {
  const ColliderRecord& c = colliderRecords[static_cast<size_t>(collider)];
  if (c.trigger && !hitTriggers) return false;
  return (layerMask >> c.layer) & 1u;
}

// --- The step ----------------------------------------------------------------------------------

void PhysicsScene::step(float dt) {
  if (!(dt > 0)) return;
  if (dt != dampingDt_) refreshDamping(dt);
  syncTransforms(false);
  applyQueuedMoves();
  triggers_.beginStep();  // trigger spheres report their contacts during the step
  dynamics_->stepSimulation(dt, 0, dt);
  writeBack();
  detectTriggers();
  dispatchTriggers();
}

}  // namespace engine::physics_detail

// Bodies and colliders joining and leaving the simulation, and the shapes that follow from them.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

namespace {

// Turns physics components into Bullet objects and takes them out again, through records addressed
// by index. A solid collider under a body lends its shape to that body, alone or inside a
// compound; a trigger, or a collider with no body above it, gets a collision object of its own.
// Detaching has to come before a shape is freed, because Bullet holds raw pointers to shapes the
// records own. A change in a body's solid colliders ends in rebuildBodyShape, which also sets the
// offset between the object's pose and the pose Bullet simulates. Ids are reused, so an id is good
// only while its component stays registered.
constexpr float kMinimumMass = 1e-7f;
// Bullet's defaults (0.8 m/s, 1 rad/s) would put a slowly walking body to sleep.
constexpr btScalar kLinearSleep = 0.1f;
constexpr btScalar kAngularSleep = 0.1f;

/// Bullet damps by pow(1 - d, dt) per step; drag here removes drag x dt of the velocity per step.
btScalar bulletDamping(float drag, float dt) {
  // Written as a negated test so that NaN also counts as no drag.
  if (!(drag > 0)) return 0;
  // Clamped at zero: once drag x dt reaches 1 the velocity is gone in one step, and a negative
  // base would break the pow below.
  float keep = std::max(0.0f, 1 - drag * dt);
  // Undoes Bullet's exponent. With drag 2 and dt 0.02, keep is 0.96 and the result is 1 - 0.96^50,
  // about 0.87; Bullet then computes 0.13^0.02, which is 0.96 again.
  return 1 - std::pow(keep, 1 / dt);
}

template <class T>
void eraseValue(std::vector<T>& v, T value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

// --- Records -----------------------------------------------------------------------------------

int PhysicsScene::allocBody() {
  // Freed slots are used first, and their records were reset on removal, so both paths hand out a
  // blank record.
  if (!freeBodies_.empty()) {
    int id = freeBodies_.back();
    freeBodies_.pop_back();
    return id;
  }
  bodyRecords.emplace_back();
  return static_cast<int>(bodyRecords.size() - 1);
}

int PhysicsScene::allocCollider() {
  if (!freeColliders_.empty()) {
    int id = freeColliders_.back();
    freeColliders_.pop_back();
    return id;
  }
  colliderRecords.emplace_back();
  return static_cast<int>(colliderRecords.size() - 1);
}

void PhysicsScene::watch(int id) {
  ColliderRecord& c = colliderRecords[static_cast<size_t>(id)];
  // Watching twice is harmless: a collider holds at most one entry, and watchSlot is its index in
  // the list.
  if (c.watchSlot >= 0) return;
  c.watchSlot = static_cast<int>(watched.size());
  watched.push_back({&c.component->gameObject(), c.version, c.layer, id});
}

void PhysicsScene::unwatch(int id) {
  ColliderRecord& c = colliderRecords[static_cast<size_t>(id)];
  if (c.watchSlot < 0) return;
  size_t slot = static_cast<size_t>(c.watchSlot);
  // The last entry fills the hole, so removal needs no shifting. With three entries, removing slot
  // 0 moves entry 2 there and sets its collider's watchSlot to 0. The order of entries is not
  // kept.
  watched[slot] = watched.back();
  colliderRecords[static_cast<size_t>(watched[slot].collider)].watchSlot = static_cast<int>(slot);
  watched.pop_back();
  // Has to come last: when the removed entry is itself the last one, the fix-up above has just
  // written its old slot back.
  c.watchSlot = -1;
}

// --- Bodies ------------------------------------------------------------------------------------

void PhysicsScene::addBody(RigidBody& rb) {
  int id = allocBody();
  BodyRecord& b = bodyRecords[static_cast<size_t>(id)];
  b.component = &rb;
  b.alive = true;
  rb.id_ = id;
  b.kind = kindOf(rb);
  // No motion state is given, so poses go in and out through the world transform. The empty shape
  // is a placeholder until rebuildBodyShape runs.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass(), kMinimumMass), nullptr, &emptyShape_);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(id);
  b.body->setSleepingThresholds(kLinearSleep, kAngularSleep);
  const Transform& t = rb.transform();
  b.version = t.version();
  b.layer = rb.gameObject().layer();
  tagBody(b);
  b.scale = absScale(t.lossyScale());
  b.body->setWorldTransform(rigidPose(t));
  b.body->setInterpolationWorldTransform(rigidPose(t));
  // Remembering the index lets removeBody take the body out of the list without a search.
  b.listSlot = static_cast<int>(bodies.size());
  bodies.push_back(id);
  if (b.kind == BodyKind::Dynamic) {
    b.dynamicSlot = static_cast<int>(dynamicBodies.size());
    dynamicBodies.push_back(id);
  }
  // Shape, mass and settings have to be in place before addRigidBody, which reads the collision
  // flags to sort the body and gives it the world's gravity unless BT_DISABLE_WORLD_GRAVITY is
  // set.
  rebuildBodyShape(id);
  applyBodySettings(b);
  dynamics_->addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  if (b.kind == BodyKind::Dynamic) {
    // Takes up the velocity kept in the component, such as the one removeBody saved. Multiplying
    // by the factors drops the part along frozen axes.
    b.body->setLinearVelocity(toBt(rb.velocity_) * b.body->getLinearFactor());
    b.body->setAngularVelocity(toBt(rb.angularVelocity_) * b.body->getAngularFactor());
  }
  // Colliders already enabled below this object now move with it.
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
    if (c->id_ >= 0 && nearestBody(*c) != colliderRecords[static_cast<size_t>(c->id_)].body) reattach(c->id_);
}

void PhysicsScene::removeBody(RigidBody& rb) {
  int id = rb.id_;
  BodyRecord& b = bodyRecords[static_cast<size_t>(id)];
  rb.velocity_ = fromBt(b.body->getLinearVelocity());
  rb.angularVelocity_ = fromBt(b.body->getAngularVelocity());
  // The list is taken out first because the record is reset below, while the colliders still have
  // to be attached elsewhere afterwards.
  std::vector<int> members = std::move(b.colliders);
  b.colliders.clear();
  // Colliders are detached by hand here, without rebuilding the shape, since the body itself is
  // about to go. Own collision objects leave the world so that attachCollider can add them again.
  for (int cid : members) {
    ColliderRecord& c = colliderRecords[static_cast<size_t>(cid)];
    if (c.standaloneInWorld) dynamics_->removeCollisionObject(c.object.get());
    c.standaloneInWorld = false;
    c.body = -1;
    unwatch(cid);
  }
  dynamics_->removeRigidBody(b.body.get());
  size_t slot = static_cast<size_t>(b.listSlot);
  bodies[slot] = bodies.back();
  bodyRecords[static_cast<size_t>(bodies[slot])].listSlot = static_cast<int>(slot);
  bodies.pop_back();
  if (b.dynamicSlot >= 0) {
    size_t d = static_cast<size_t>(b.dynamicSlot);
    dynamicBodies[d] = dynamicBodies.back();
    bodyRecords[static_cast<size_t>(dynamicBodies[d])].dynamicSlot = static_cast<int>(d);
    dynamicBodies.pop_back();
  }
  // An id left in the queue would lead applyQueuedMoves to a record with no Bullet body, or to
  // another body that has since taken the slot.
  if (b.moveQueued) eraseValue(movedBodies_, id);
  // Destroys the Bullet body and its compound, so this must follow removeRigidBody.
  bodyRecords[static_cast<size_t>(id)] = BodyRecord{};
  freeBodies_.push_back(id);
  // Cleared before the colliders are attached again, because nearestBody skips components without
  // an id and so walks past this one.
  rb.id_ = -1;
  // Colliders still enabled fall to the next body up, or become static. Those on objects being
  // switched off wait, out of the simulation, for their own OnDisable.
  for (int cid : members) {
    ColliderRecord& c = colliderRecords[static_cast<size_t>(cid)];
    if (c.alive && c.component->isActiveAndEnabled()) attachCollider(cid);
  }
}

// Kinematic wins over constraints. Frozen needs the complete FreezeAll mask; with one axis left
// free the body is Dynamic and the frozen axes are handled by the factors in applyBodySettings.
BodyKind PhysicsScene::kindOf(const RigidBody& rb) {
  if (rb.isKinematic()) return BodyKind::Kinematic;
  if (rb.constraints() == RigidbodyConstraints::FreezeAll) return BodyKind::Frozen;
  return BodyKind::Dynamic;
}

void PhysicsScene::bodySettingsChanged(RigidBody& rb) {
  // Freezing every axis, or freeing one, changes how Bullet carries the body.
  if (kindOf(rb) != bodyRecords[static_cast<size_t>(rb.id_)].kind) return bodyKindChanged(rb);
  rebuildBodyShape(rb.id_);  // mass and inertia
  applyBodySettings(bodyRecords[static_cast<size_t>(rb.id_)]);
}

void PhysicsScene::bodyKindChanged(RigidBody& rb) {
  int id = rb.id_;
  BodyRecord& b = bodyRecords[static_cast<size_t>(id)];
  BodyKind kind = kindOf(rb);
  if (kind == b.kind) return;
  // Bullet sorts bodies into static and moving when they are added, so the body goes out and back.
  dynamics_->removeRigidBody(b.body.get());
  // Set before the calls below, since applyMass picks mass, flags and activation by the record's
  // kind.
  b.kind = kind;
  if (kind == BodyKind::Dynamic) {
    b.dynamicSlot = static_cast<int>(dynamicBodies.size());
    dynamicBodies.push_back(id);
  } else if (b.dynamicSlot >= 0) {
    size_t d = static_cast<size_t>(b.dynamicSlot);
    dynamicBodies[d] = dynamicBodies.back();
    bodyRecords[static_cast<size_t>(dynamicBodies[d])].dynamicSlot = static_cast<int>(d);
    dynamicBodies.pop_back();
    // Written after the fix-up, which restores this body's own slot when it was the last in the
    // list.
    b.dynamicSlot = -1;
  }
  tagBody(b);
  for (int cid : b.colliders) tagStandalone(colliderRecords[static_cast<size_t>(cid)]);
  rebuildBodyShape(id);
  applyBodySettings(b);
  // The body starts its new kind at rest, unlike in addBody, where the stored velocity is taken
  // up.
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  dynamics_->addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  refreshBodyProxies(b);  // its triggers pair by the body's kind
}

void PhysicsScene::applyBodySettings(BodyRecord& b) {
  const RigidBody& rb = *b.component;
  b.body->setDamping(bulletDamping(rb.drag(), dampingDt_), bulletDamping(rb.angularDrag(), dampingDt_));
  int f = rb.constraints();
  // A frozen axis gets factor 0 and a free one 1, so FreezePositionY alone gives a linear factor
  // of (1, 0, 1).
  auto axis = [f](int flag) { return (f & flag) ? btScalar(0) : btScalar(1); };
  btVector3 linear(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                   axis(RigidbodyConstraints::FreezePositionZ));
  btVector3 angular(axis(RigidbodyConstraints::FreezeRotationX), axis(RigidbodyConstraints::FreezeRotationY),
                    axis(RigidbodyConstraints::FreezeRotationZ));
  b.body->setLinearFactor(linear);
  b.body->setAngularFactor(angular);
  // The factors scale forces and impulses, not velocity the body already has, so motion along a
  // newly frozen axis has to be removed here.
  b.body->setLinearVelocity(b.body->getLinearVelocity() * linear);
  b.body->setAngularVelocity(b.body->getAngularVelocity() * angular);
  int flags = b.body->getFlags();
  // The flag decides whether the world's gravity is handed to this body later on. It does not
  // touch the value the body holds now, so that is set as well.
  if (rb.useGravity()) {
    b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(dynamics_->getGravity());
  } else {
    b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(btVector3(0, 0, 0));
  }
  // Wakes a sleeping body so the new settings take effect. Bullet leaves DISABLE_DEACTIVATION in
  // place here, so kinematic and frozen bodies keep it.
  b.body->activate(true);
}

void PhysicsScene::applyMass(BodyRecord& b, const btVector3& inertia) {
  // Read before anything changes, so the dynamic branch can tell whether the body was kinematic
  // until now.
  int flags = b.body->getCollisionFlags();
  if (b.kind == BodyKind::Kinematic) {
    // Mass 0 means infinite mass to Bullet, and setMassProps changes the collision flags itself,
    // which is why they are read afresh on the next line.
    b.body->setMassProps(0, btVector3(0, 0, 0));
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  } else if (b.kind == BodyKind::Frozen) {
    // Kinematic to Bullet, so it is never integrated, solved against what cannot move either or
    // put into islands; it keeps its mass, which is what a dynamic body pressing on it feels.
    b.body->setMassProps(std::max(b.component->mass(), kMinimumMass), inertia);
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->setMassProps(std::max(b.component->mass(), kMinimumMass), inertia);
    b.body->setCollisionFlags(b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced, because the ordinary setter refuses to leave DISABLE_DEACTIVATION and the body could
    // then never fall asleep.
    if (flags & btCollisionObject::CF_KINEMATIC_OBJECT) b.body->forceActivationState(ACTIVE_TAG);
  }
  // setMassProps changes the local inertia; the solver uses the world-space tensor derived from
  // it.
  b.body->updateInertiaTensor();
}

// Rebuilds shape, mass, offset and pose from the list of colliders. The relation kept throughout
// is Bullet pose = object pose x offset. A lone sphere centred at (0, 1, 0) on an unrotated,
// unscaled object at (5, 0, 0) gives offset (0, 1, 0) and a Bullet body at (5, 1, 0).
void PhysicsScene::rebuildBodyShape(int bodyId) {
  BodyRecord& b = bodyRecords[static_cast<size_t>(bodyId)];
  b.solids.clear();
  for (int cid : b.colliders) {
    const ColliderRecord& c = colliderRecords[static_cast<size_t>(cid)];
    if (!c.excluded && !c.trigger) b.solids.push_back(cid);
  }
  recomputeQueryLayers(b);
  // The old compound lives until Bullet has let go of it (the proxy refresh below).
  std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
  float mass = std::max(b.component->mass(), kMinimumMass);
  btVector3 inertia(mass / 6, mass / 6, mass / 6);  // a unit cube, for a body with no solid shape
  btCollisionShape* shape = &emptyShape_;
  b.offset.setIdentity();
  // A single solid needs no compound: its own shape is used and its local pose becomes the offset.
  if (b.solids.size() == 1) {
    const ColliderRecord& c = colliderRecords[static_cast<size_t>(b.solids[0])];
    shape = c.built.shape.get();
    b.offset = c.local;
    shape->calculateLocalInertia(mass, inertia);
  } else if (b.solids.size() > 1) {
    buildCompound(b, inertia);
    shape = b.compound.get();
  }
  btTransform objectPose = rigidPose(b.component->transform());
  // The pose just read is the one placed below, so recording its version keeps syncBody from
  // teleporting the body there again.
  b.version = b.component->transform().version();
  b.body->setCollisionShape(shape);
  applyMass(b, inertia);
  b.body->setWorldTransform(objectPose * b.offset);
  b.body->setInterpolationWorldTransform(objectPose * b.offset);
  // In addBody and bodyKindChanged the body is outside the world and has no proxy yet; adding it
  // makes one.
  if (b.body->getBroadphaseHandle()) dynamics_->refreshBroadphaseProxy(b.body.get());
  b.body->activate(true);
}

void PhysicsScene::buildCompound(BodyRecord& b, btVector3& inertia) {
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  std::vector<btScalar> masses;
  btScalar total = 0;
  for (int cid : b.solids) {
    const ColliderRecord& c = colliderRecords[static_cast<size_t>(cid)];
    compound->addChildShape(c.local, c.built.shape.get());
    // Volumes stand in for masses, which assumes the same density throughout. With body mass 10
    // and volumes 1 and 3, the children weigh 2.5 and 7.5.
    masses.push_back(shapeVolume(*c.built.shape));
    total += masses.back();
  }
  float mass = std::max(b.component->mass(), kMinimumMass);
  for (btScalar& m : masses) m = mass * m / total;
  btTransform principal;
  compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
  // Children are placed around the centre of mass, which becomes the Bullet body's origin.
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    compound->updateChildTransform(i, principal.inverse() * compound->getChildTransform(i), false);
  // The updates above pass false to skip this work per child, so the box is computed once here.
  compound->recalculateLocalAabb();
  // Two equal cubes at x = 0 and x = 2 give an offset with its origin at x = 1, and the children
  // end up one unit either side of it.
  b.offset = principal;
  b.compound = std::move(compound);
}

void PhysicsScene::recomputeQueryLayers(BodyRecord& b) {
  // One bit per layer: solids on layers 0 and 3 give 1 | 8 = 9. Layers must lie in 0 to 31 for the
  // shift to be defined. Triggers and excluded colliders are not in solids and add nothing.
  b.queryLayers = 0;
  for (int cid : b.solids) b.queryLayers |= 1u << colliderRecords[static_cast<size_t>(cid)].layer;
}

void PhysicsScene::refreshBodyProxies(BodyRecord& b) {
  dynamics_->refreshBroadphaseProxy(b.body.get());
  for (int cid : b.colliders) {
    ColliderRecord& c = colliderRecords[static_cast<size_t>(cid)];
    if (c.standaloneInWorld) dynamics_->refreshBroadphaseProxy(c.object.get());
  }
}

void PhysicsScene::queueMove(RigidBody& rb, const Vector3* position, const Quaternion* rotation) {
  BodyRecord& b = bodyRecords[static_cast<size_t>(rb.id_)];
  // The first call starts from the simulated pose and queues the id once; later calls overwrite
  // just the part they pass. A position move and then a rotation move thus merge into one target.
  if (!b.moveQueued) {
    b.moveTarget = objectPose(rb);
    b.moveQueued = true;
    movedBodies_.push_back(rb.id_);
  }
  if (position) b.moveTarget.setOrigin(toBt(*position));
  if (rotation) b.moveTarget.setRotation(toBt(rotation->normalized()));
}

btRigidBody* PhysicsScene::bulletBody(const RigidBody& rb) {
  return bodyRecords[static_cast<size_t>(rb.id_)].body.get();
}

btTransform PhysicsScene::bodyOffset(const RigidBody& rb) const {
  return bodyRecords[static_cast<size_t>(rb.id_)].offset;
}

// Reverses the offset to get from Bullet's body pose back to the object's. The body must be
// registered, since its id is used as an index unchecked.
btTransform PhysicsScene::objectPose(const RigidBody& rb) {
  const BodyRecord& b = bodyRecords[static_cast<size_t>(rb.id_)];
  return b.body->getWorldTransform() * b.offset.inverse();
}

// --- Colliders -----------------------------------------------------------------------------------

void PhysicsScene::addCollider(Collider& comp) {
  int id = allocCollider();
  ColliderRecord& c = colliderRecords[static_cast<size_t>(id)];
  c.component = &comp;
  c.alive = true;
  comp.id_ = id;
  ++liveColliders_;
  attachCollider(id);
}

void PhysicsScene::removeCollider(Collider& comp) {
  int id = comp.id_;
  // Comes before the record is reset, because the record owns the shape and collision object that
  // Bullet points to until the detach.
  detachCollider(id, true);
  triggers_.forget(id);
  colliderRecords[static_cast<size_t>(id)] = ColliderRecord{};
  freeColliders_.push_back(id);
  comp.id_ = -1;
  --liveColliders_;
}

// Goes through the queue so that processReattach keeps the old shape alive during the swap. Other
// colliders waiting in the queue are handled too.
void PhysicsScene::colliderChanged(Collider& comp) {
  reattach_.push_back({comp.id_, true});
  processReattach();
}

RigidBody* PhysicsScene::attachedBody(const Collider& comp) const {
  if (comp.id_ < 0) return nullptr;
  int body = colliderRecords[static_cast<size_t>(comp.id_)].body;
  return body >= 0 ? bodyRecords[static_cast<size_t>(body)].component : nullptr;
}

// Starts at the collider's own object and climbs. Bodies without an id are passed over, as they
// are not in the simulation.
int PhysicsScene::nearestBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    RigidBody* rb = t->gameObject().getComponent<RigidBody>();
    if (rb && rb->id_ >= 0) return rb->id_;
  }
  return -1;
}

btTransform PhysicsScene::colliderWorldPose(const ColliderRecord& c) const {
  const Transform& t = c.component->transform();
  // The centre goes through the full transform, so scale applies to it: centre (0, 1, 0) under
  // scale 2 lands two units up. The pose itself carries no scale; that goes into the shape.
  return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.component->center())));
}

bool PhysicsScene::rebuildShape(ColliderRecord& c) {
  c.scale = absScale(c.component->transform().lossyScale());
  std::string error;
  c.built = buildShape(c.component->shape(c.scale), error);
  if (!c.built.shape) {
    // No shape and no message means the collider is left out silently.
    if (error.empty()) return false;
    Debug::LogError("Physics: " + std::string(c.component->typeName()) + " on '" + c.component->gameObject().name() +
                    "' is left out of the simulation: " + error);
    return false;
  }
  return true;
}

void PhysicsScene::attachCollider(int id) {
  ColliderRecord& c = colliderRecords[static_cast<size_t>(id)];
  Collider& comp = *c.component;
  Transform& t = comp.transform();
  c.body = nearestBody(comp);
  // syncWatched compares against these copies to find out what has changed since.
  c.parent = t.parent();
  c.root = &t.root();
  c.version = t.version();
  c.layer = comp.gameObject().layer();
  c.objectIndex = comp.gameObject().handle().index;
  c.trigger = comp.isTrigger();
  // Out of the simulation here, so a shape built for another scale (re-parenting) can go.
  bool built = c.built.shape && absScale(t.lossyScale()) == c.scale ? true : rebuildShape(c);
  c.excluded = !built;
  if (built && c.built.isMesh() && c.body >= 0) {
    Debug::LogError("Physics: MeshCollider on '" + comp.gameObject().name() +
                    "' is under a RigidBody; meshes are for static geometry and it is left out of the simulation");
    c.excluded = true;
  }
  if (c.body >= 0) {
    BodyRecord& b = bodyRecords[static_cast<size_t>(c.body)];
    // Excluded colliders are listed too, so a change of the body's scale still reaches them and
    // gives them another try.
    b.colliders.push_back(id);
    btTransform objectPose = rigidPose(b.component->transform());
    c.local = objectPose.inverseTimes(colliderWorldPose(c));
    if (!c.excluded && c.trigger) placeStandalone(id, objectPose);
    if (!c.excluded && !c.trigger) rebuildBodyShape(c.body);
    // A collider on the body's own object is followed by syncBody. One on a child can move by
    // itself and needs watching.
    if (&comp.gameObject() != &b.component->gameObject()) watch(id);
  } else {
    c.local = colliderWorldPose(c);
    // Without a body, local already holds the world pose, hence the identity.
    if (!c.excluded) placeStandalone(id, btTransform::getIdentity());
    watch(id);
  }
}

void PhysicsScene::placeStandalone(int id, const btTransform& objectPose) {
  ColliderRecord& c = colliderRecords[static_cast<size_t>(id)];
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex(id);
  }
  tagStandalone(c);
  c.object->setCollisionShape(c.built.shape.get());
  int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (c.body >= 0) {
    // A trigger riding on a body is moved by us every step: always awake, never solved.
    c.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    c.object->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    c.object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    c.object->forceActivationState(ISLAND_SLEEPING);
  }
  // Set before the object is added, since Bullet computes its first bounding box from this pose.
  c.object->setWorldTransform(objectPose * c.local);
  dynamics_->addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  c.standaloneInWorld = true;
}

void PhysicsScene::detachCollider(int id, bool rebuildBody) {
  ColliderRecord& c = colliderRecords[static_cast<size_t>(id)];
  if (c.standaloneInWorld) dynamics_->removeCollisionObject(c.object.get());
  c.standaloneInWorld = false;
  unwatch(id);
  if (c.body < 0) return;
  int bodyId = c.body;
  BodyRecord& b = bodyRecords[static_cast<size_t>(bodyId)];
  eraseValue(b.colliders, id);
  // Triggers and excluded colliders are not part of the body's shape, so their leaving needs no
  // rebuild. With rebuildBody false, the body goes on using the solid's shape until the caller
  // rebuilds it.
  bool wasSolid = std::find(b.solids.begin(), b.solids.end(), id) != b.solids.end();
  c.body = -1;
  if (wasSolid && rebuildBody) rebuildBodyShape(bodyId);
}

void PhysicsScene::reattach(int id) {
  detachCollider(id, true);
  attachCollider(id);
}

void PhysicsScene::processReattach() {
  for (size_t i = 0; i < reattach_.size(); ++i) {
    Reattach r = reattach_[i];
    ColliderRecord& c = colliderRecords[static_cast<size_t>(r.collider)];
    // The collider may have been removed after it was queued.
    if (!c.alive) continue;
    // The old shape outlives the detach, which still has Bullet pointing at it.
    BuiltShape old;
    // Moving the shape out leaves the record without one, which makes attachCollider build it
    // anew. Without newShape the existing shape is kept if the scale still matches.
    if (r.newShape) old = std::move(c.built);
    detachCollider(r.collider, true);
    attachCollider(r.collider);
  }
  reattach_.clear();
}

}  // namespace engine::physics_detail

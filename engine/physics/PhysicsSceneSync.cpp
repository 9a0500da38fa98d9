// Keeping Bullet and the transforms in step: moved transforms go in before each step, simulated
// poses come out after it. Only registered bodies and colliders are looked at, never the world.
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

// Compares transform versions and layers with recorded ones to find what changed, and passes the
// changes to Bullet. Simulated poses travel the other way through writeBack, which records the new
// versions so its own writes are not taken for outside moves. applyQueuedMoves must run before the
// step and writeBack after it, because writeBack reads the queued targets and then empties the
// queue. Changes that need a collider taken out and put back are collected in reattach_. With
// forQueries set, bounding boxes are updated at once instead of being left to the step.
void PhysicsScene::syncTransforms(bool forQueries) {
  // Bodies go first, because syncWatched measures a child collider against its body's current
  // Bullet pose.
  for (size_t i = 0; i < bodies.size(); ++i) syncBody(bodies[i], forQueries);
  for (size_t i = 0; i < watched.size(); ++i) {
    const Watch& w = watched[i];
    if (w.object->transform().version() != w.version || w.object->layer() != w.layer)
      syncWatched(w.collider, forQueries);
  }
  // Left until the loops are done, since attaching and detaching reorder the lists they walk.
  if (!reattach_.empty()) processReattach();
}

void PhysicsScene::syncBody(int id, bool forQueries) {
  BodyRecord& b = bodyRecords[static_cast<size_t>(id)];
  GameObject& go = b.component->gameObject();
  const Transform& t = go.transform();
  if (go.layer() != b.layer) {
    b.layer = go.layer();
    tagBody(b);
    for (int cid : b.colliders) {
      ColliderRecord& c = colliderRecords[static_cast<size_t>(cid)];
      // Colliders on child objects have layers of their own, which syncWatched follows.
      if (&c.component->gameObject() != &go) continue;
      c.layer = b.layer;
      tagStandalone(c);
    }
    recomputeQueryLayers(b);
    refreshBodyProxies(b);
  }
  if (t.version() == b.version) return;
  b.version = t.version();
  Vector3 scale = absScale(t.lossyScale());
  // Scale is built into the shapes, so a new scale means new shapes and not just a new pose.
  if (!(scale == b.scale)) {
    b.scale = scale;
    for (int cid : b.colliders)
      if (&colliderRecords[static_cast<size_t>(cid)].component->gameObject() == &go) reattach_.push_back({cid, true});
  }
  teleportBody(b, rigidPose(t), forQueries);
}

void PhysicsScene::syncWatched(int id, bool forQueries) {
  ColliderRecord& c = colliderRecords[static_cast<size_t>(id)];
  GameObject& go = c.component->gameObject();
  Transform& t = go.transform();
  Watch& w = watched[static_cast<size_t>(c.watchSlot)];
  // Updated before the early returns, or the same change would be reported again on the next sync.
  w.version = t.version();
  w.layer = go.layer();
  if (go.layer() != c.layer) {
    c.layer = go.layer();
    tagStandalone(c);
    if (c.standaloneInWorld)
      dynamics_->refreshBroadphaseProxy(c.object.get());
    else if (c.body >= 0)
      recomputeQueryLayers(bodyRecords[static_cast<size_t>(c.body)]);
  }
  if (t.version() == c.version) return;
  c.version = t.version();
  // The root is compared as well, because re-parenting an ancestor leaves the direct parent
  // unchanged but can put another body above.
  if (t.parent() != c.parent || &t.root() != c.root) {
    c.parent = t.parent();
    c.root = &t.root();
    if (nearestBody(*c.component) != c.body) {
      reattach_.push_back({id, false});
      return;
    }
  }
  if (!(absScale(t.lossyScale()) == c.scale)) {
    reattach_.push_back({id, true});
    return;
  }
  btTransform pose = colliderWorldPose(c);
  if (c.body < 0) {
    c.local = pose;
    // An excluded collider has no object in the world to move.
    if (!c.standaloneInWorld) return;
    c.object->setWorldTransform(pose);
    dynamics_->updateSingleAabb(c.object.get());  // asleep, so Bullet would not re-box it
    return;
  }
  const BodyRecord& b = bodyRecords[static_cast<size_t>(c.body)];
  btTransform objectPose = b.body->getWorldTransform() * b.offset.inverse();
  btTransform local = objectPose.inverseTimes(pose);
  // If body and child both move by (3, 0, 0), the relative pose stays the same and there is
  // nothing to do.
  if (!posesDiffer(local, c.local)) return;  // only its body moved
  c.local = local;
  if (c.standaloneInWorld) {
    c.object->setWorldTransform(objectPose * local);
    if (forQueries) dynamics_->updateSingleAabb(c.object.get());
  } else if (!c.excluded && !c.trigger) {
    reattach_.push_back({id, false});  // a compound child moved within its body
  }
}

void PhysicsScene::teleportBody(BodyRecord& b, const btTransform& objectPose, bool forQueries) {
  btTransform pose = objectPose * b.offset;
  b.body->setWorldTransform(pose);
  // Both poses are set, so Bullet sees no travel between them and derives no velocity from the
  // jump.
  b.body->setInterpolationWorldTransform(pose);
  b.body->activate(true);
  if (forQueries) dynamics_->updateSingleAabb(b.body.get());
  placeAttached(b, objectPose, forQueries);
}

void PhysicsScene::placeAttached(BodyRecord& b, const btTransform& objectPose, bool forQueries) {
  for (int cid : b.colliders) {
    ColliderRecord& c = colliderRecords[static_cast<size_t>(cid)];
    // Solid colliders are part of the body's own shape and move with it; just the triggers need
    // placing.
    if (!c.standaloneInWorld) continue;
    c.object->setWorldTransform(objectPose * c.local);
    if (forQueries) dynamics_->updateSingleAabb(c.object.get());
  }
}

void PhysicsScene::applyQueuedMoves() {
  for (int id : movedBodies_) {
    BodyRecord& b = bodyRecords[static_cast<size_t>(id)];
    btTransform pose = b.moveTarget * b.offset;
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation start, from which Bullet
    // works out the velocity that pushes whatever it sweeps into.
    if (b.kind != BodyKind::Kinematic) b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    placeAttached(b, b.moveTarget, false);
  }
}

void PhysicsScene::writeBack() {
  for (int id : dynamicBodies) {
    BodyRecord& b = bodyRecords[static_cast<size_t>(id)];
    // A sleeping body has not moved, so its transform is left alone.
    if (!b.body->isActive()) continue;
    btTransform objectPose = b.body->getWorldTransform() * b.offset.inverse();
    writePose(b, objectPose);
    placeAttached(b, objectPose, false);
  }
  for (int id : movedBodies_) {
    BodyRecord& b = bodyRecords[static_cast<size_t>(id)];
    // Bodies of these kinds are not in dynamicBodies, so the queued target is what their transform
    // receives.
    if (b.kind == BodyKind::Kinematic || b.kind == BodyKind::Frozen) writePose(b, b.moveTarget);
    // Lets the next queueMove start from the current pose again.
    b.moveQueued = false;
  }
  movedBodies_.clear();
}

void PhysicsScene::writePose(BodyRecord& b, const btTransform& objectPose) {
  Transform& t = b.component->transform();
  t.setPosition(fromBt(objectPose.getOrigin()));
  t.setRotation(fromBt(objectPose.getRotation()));
  // Read after both setters, so that syncBody does not take this write for a teleport.
  b.version = t.version();
  // Children moved only because their body did; that is no news to their colliders.
  for (int cid : b.colliders) {
    ColliderRecord& c = colliderRecords[static_cast<size_t>(cid)];
    if (c.watchSlot < 0) continue;
    c.version = c.component->transform().version();
    watched[static_cast<size_t>(c.watchSlot)].version = c.version;
  }
}

// The damping value depends on the step length, so a new dt means converting drag again for the
// registered bodies. This also wakes them, as applyBodySettings activates the body.
void PhysicsScene::refreshDamping(float dt) {
  dampingDt_ = dt;
  for (int id : bodies) applyBodySettings(bodyRecords[static_cast<size_t>(id)]);
}

}  // namespace engine::physics_detail

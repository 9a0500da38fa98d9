// Trigger contacts: read from Bullet's contact manifolds after each step, then handed to the
// behaviours of both objects once the step is over.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

bool PhysicsScene::touchSpheres(const btCollisionObject* a, const btCollisionObject* b, bool processed) {
  const int ca = colliderAt(a, -1);
  const int cb = colliderAt(b, -1);
  if (ca < 0 || cb < 0) return false;
  // Two sleeping objects are not looked at again; their last contact stands, as Bullet's would.
  if (!processed) return triggers_.keep(ca, cb);
  const btScalar len = (a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin()).length();
  const btScalar reach = static_cast<const btSphereShape*>(a->getCollisionShape())->getRadius() +
                         static_cast<const btSphereShape*>(b->getCollisionShape())->getRadius();
  if (len > reach) return false;
  triggers_.touch(ca, colliderRecords[static_cast<size_t>(ca)].objectIndex, cb,
                  colliderRecords[static_cast<size_t>(cb)].objectIndex);
  return true;
}

void PhysicsScene::detectTriggers() {
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
    // A manifold holds up to four points, mostly of the same two colliders: each pair once.
    int lastA = -1, lastB = -1;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& point = m->getContactPoint(p);
      // Bullet keeps points a little apart for warm starting; a trigger needs real overlap.
      if (point.getDistance() > 0) continue;
      int ca = colliderAt(a, point.m_index0);
      int cb = colliderAt(b, point.m_index1);
      if (ca < 0 || cb < 0 || (ca == lastA && cb == lastB)) continue;
      lastA = ca, lastB = cb;
      triggers_.touch(ca, colliderRecords[static_cast<size_t>(ca)].objectIndex, cb,
                      colliderRecords[static_cast<size_t>(cb)].objectIndex);
    }
  }
  stepEvents_.clear();
  triggers_.endStep(stepEvents_);
  for (const auto& e : stepEvents_)
    pending_.push_back({e.enter, colliderRecords[static_cast<size_t>(e.a)].component->handle(),
                        colliderRecords[static_cast<size_t>(e.b)].component->handle()});
}

void PhysicsScene::dispatchTriggers() {
  if (pending_.empty()) return;
  // Callbacks may destroy, deactivate or create anything; they work on their own copy.
  dispatching_.swap(pending_);
  for (const PendingEvent& e : dispatching_) {
    deliver(e.a, e.b, e.enter);
    deliver(e.b, e.a, e.enter);
  }
  dispatching_.clear();
}

namespace {

void sendTo(ObjectHandle receiver, ObjectHandle other, bool enter) {
  auto* go = static_cast<GameObject*>(Object::resolve(receiver));
  if (!go) return;
  for (size_t i = 0; i < go->components().size(); ++i) {
    if (!Object::alive(receiver)) return;
    auto* otherCollider = static_cast<Collider*>(Object::resolve(other));
    if (!otherCollider) return;
    auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
    if (!b || !b->isActiveAndEnabled()) continue;
    if (enter)
      b->OnTriggerEnter(*otherCollider);
    else
      b->OnTriggerExit(*otherCollider);
  }
}

}  // namespace

void PhysicsScene::deliver(ObjectHandle self, ObjectHandle other, bool enter) {
  auto* c = static_cast<Collider*>(Object::resolve(self));
  auto* o = static_cast<Collider*>(Object::resolve(other));
  // A collider that left the simulation during this dispatch hears nothing more.
  if (!c || !o || c->id_ < 0 || o->id_ < 0) return;
  ObjectHandle holder = c->gameObject().handle();
  ObjectHandle bodyHolder;
  if (RigidBody* rb = attachedBody(*c); rb && &rb->gameObject() != &c->gameObject())
    bodyHolder = rb->gameObject().handle();
  sendTo(holder, other, enter);
  if (bodyHolder) sendTo(bodyHolder, other, enter);
}

}  // namespace engine::physics_detail

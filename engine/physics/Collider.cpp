/*
 * Ties a collider's enabled life to a record in its world's physics scene and forwards later
 * changes there.
 */
#include "engine/physics/Collider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() = default;

void Collider::OnEnable() {
  world_ = &gameObject().world().service<PhysicsWorld>();
  world_->scene().addCollider(*this);
}

void Collider::OnDisable() {
  // world_ stays set after disabling, so id_ tells whether a record exists; the scene's destructor
  // resets it to -1, which keeps a late disable from reaching a destroyed scene.
  if (world_ && id_ >= 0) world_->scene().removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  geometryChanged();
}

void Collider::setCenter(Vector3 center) {
  if (center == center_) return;
  center_ = center;
  geometryChanged();
}

RigidBody* Collider::attachedRigidbody() const {
  return world_ && id_ >= 0 ? world_->scene().attachedBody(*this) : nullptr;
}

void Collider::geometryChanged() {
  // Without a record the setters only store their value.
  if (world_ && id_ >= 0) world_->scene().colliderChanged(*this);
}

void Collider::reflect(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger_);
  t.field("center", &Collider::center_);
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(Collider) { Collider::reflect(t); }

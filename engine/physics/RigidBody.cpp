/*
 * Keeps a body's settings and passes them, along with pushes and moves, to the Bullet body that
 * the physics scene holds for it. OnEnable joins the scene; from then on scene() is non-null as
 * long as id_ is not negative, and the other methods use it to choose between the live simulation
 * and the values kept here. Setters store the new value before they tell the scene, and skip it
 * when nothing changed. Forces and torques are not stored: without a simulated, dynamic body they
 * are dropped.
 */
#include "engine/physics/RigidBody.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::fromBt;
using physics_detail::toBt;

namespace {
constexpr float kMinimumMass = 1e-7f;
}

RigidBody::~RigidBody() = default;

// world_ is null until the first OnEnable, so it is tested before the scene is reached; id_ is
// negative while the body has no record there.
physics_detail::PhysicsScene* RigidBody::scene() const { return world_ && id_ >= 0 ? &world_->scene() : nullptr; }

void RigidBody::OnEnable() {
  world_ = &gameObject().world().service<PhysicsWorld>();
  world_->scene().addBody(*this);
}

void RigidBody::OnDisable() {
  if (auto* s = scene()) s->removeBody(*this);
}

void RigidBody::settingsChanged() {
  if (auto* s = scene()) s->bodySettingsChanged(*this);
}

void RigidBody::setMass(float mass) {
  // Written as a negated comparison so that NaN, which fails every ordering test, is raised to the
  // minimum along with zero and negative masses.
  if (!(mass >= kMinimumMass)) {
    Debug::LogWarning("RigidBody on '" + gameObject().name() + "': mass " + std::to_string(mass) +
                      " is too small, using 1e-7");
    mass = kMinimumMass;
  }
  // Settings rebuild the body's shape and broadphase entry: an unchanged value does neither.
  if (mass == mass_) return;
  mass_ = mass;
  settingsChanged();
}

void RigidBody::setDrag(float drag) {
  // Clamping comes before the comparison, so -1 on a body with drag 0 returns here. With 0 as the
  // first argument, std::max also turns NaN into 0.
  if (std::max(0.0f, drag) == drag_) return;
  drag_ = std::max(0.0f, drag);
  settingsChanged();
}

void RigidBody::setAngularDrag(float drag) {
  if (std::max(0.0f, drag) == angularDrag_) return;
  angularDrag_ = std::max(0.0f, drag);
  settingsChanged();
}

void RigidBody::setUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  settingsChanged();
}

void RigidBody::setIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Cleared before the scene is told, so that bodyKindChanged finds the new kind and zero
  // velocities in place.
  velocity_ = angularVelocity_ = Vector3::zero();
  if (auto* s = scene()) s->bodyKindChanged(*this);
}

void RigidBody::setConstraints(int flags) {
  // Bits outside FreezeAll (126) are dropped before comparing, so passing 1 to an unconstrained
  // body changes nothing.
  if ((flags & RigidbodyConstraints::FreezeAll) == constraints_) return;
  constraints_ = flags & RigidbodyConstraints::FreezeAll;
  settingsChanged();
}

bool RigidBody::freezeRotation() const {
  // Needs the whole mask: with only X and Y frozen the result is 48, not 112, and the answer is
  // false.
  return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void RigidBody::setFreezeRotation(bool freeze) {
  // Freeing also clears a rotation axis that was frozen alone: 18 (position X, rotation X) becomes
  // 2.
  setConstraints(freeze ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                        : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}

Vector3 RigidBody::velocity() const {
  // Bullet changes the velocity as it steps, while velocity_ holds only the last value set here.
  if (auto* s = scene()) return fromBt(s->bulletBody(*this)->getLinearVelocity());
  return velocity_;
}

void RigidBody::setVelocity(Vector3 velocity) {
  if (isKinematic_) return;
  velocity_ = velocity;
  if (auto* s = scene()) {
    btRigidBody* b = s->bulletBody(*this);
    // Bullet stores the velocity as given, so the linear factor is applied here; an axis with
    // factor 0 gets no speed.
    b->setLinearVelocity(toBt(velocity) * b->getLinearFactor());
    // A sleeping body is not moved by Bullet, so the new velocity would have no effect without
    // this.
    b->activate(true);
  }
}

Vector3 RigidBody::angularVelocity() const {
  if (auto* s = scene()) return fromBt(s->bulletBody(*this)->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::setAngularVelocity(Vector3 velocity) {
  if (isKinematic_) return;
  angularVelocity_ = velocity;
  if (auto* s = scene()) {
    btRigidBody* b = s->bulletBody(*this);
    b->setAngularVelocity(toBt(velocity) * b->getAngularFactor());
    b->activate(true);
  }
}

void RigidBody::addForce(Vector3 force, ForceMode mode) {
  auto* s = scene();
  if (!s || isKinematic_) return;
  btRigidBody* b = s->bulletBody(*this);
  btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass again: 3 m/s² on 2 kg becomes 6 N, which gives 3 m/s².
      b->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
      break;
  }
  b->activate(true);
}

void RigidBody::addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  auto* s = scene();
  if (!s || isKinematic_) return;
  btRigidBody* b = s->bulletBody(*this);
  btVector3 f = toBt(force);
  // Bullet wants the point relative to the centre of mass, not in world space; a zero arm pushes
  // without turning.
  btVector3 arm = toBt(position) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      b->applyForce(f * mass_, arm);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      b->applyImpulse(f * mass_, arm);
      break;
  }
  b->activate(true);
}

void RigidBody::addTorque(Vector3 torque, ForceMode mode) {
  auto* s = scene();
  if (!s || isKinematic_) return;
  btRigidBody* b = s->bulletBody(*this);
  btVector3 t = toBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // The torque for an angular acceleration is inertia times t. Bullet keeps the inverse world
      // tensor, so it is inverted back.
      b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

Vector3 RigidBody::position() const {
  // The object's own pose is asked for, because the origin of a Bullet body is its centre of mass.
  if (auto* s = scene()) return fromBt(s->objectPose(*this).getOrigin());
  return transform().position();
}

Quaternion RigidBody::rotation() const {
  if (auto* s = scene()) return fromBt(s->objectPose(*this).getRotation());
  return transform().rotation();
}

void RigidBody::movePosition(Vector3 position) {
  if (auto* s = scene())
    s->queueMove(*this, &position, nullptr);
  else
    transform().setPosition(position);
}

void RigidBody::moveRotation(Quaternion rotation) {
  if (auto* s = scene())
    s->queueMove(*this, nullptr, &rotation);
  else
    transform().setRotation(rotation);
}

bool RigidBody::isSleeping() const {
  auto* s = scene();
  // A body outside the simulation counts as not sleeping.
  return s && !s->bulletBody(*this)->isActive();
}

void RigidBody::wakeUp() {
  if (auto* s = scene()) s->bulletBody(*this)->activate(true);
}

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass_);
  t.field("drag", &RigidBody::drag_);
  t.field("angularDrag", &RigidBody::angularDrag_);
  t.field("useGravity", &RigidBody::useGravity_);
  t.field("isKinematic", &RigidBody::isKinematic_);
  t.field("constraints", &RigidBody::constraints_);
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(RigidBody) { RigidBody::reflect(t); }

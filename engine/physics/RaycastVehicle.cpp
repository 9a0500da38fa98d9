/*
 * Keeps a four-wheel Bullet vehicle joined to the RigidBody of the same object and feeds it the
 * driver's inputs. The setters store a value and call follow(), the one place that creates the
 * action, drops a stale one and writes the inputs to the wheels. FixedUpdate calls it again each
 * fixed step, so a body that was disabled, made kinematic or rebuilt is noticed. LateUpdate then
 * copies the wheel poses to the visual objects.
 */
#include "engine/physics/RaycastVehicle.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehicleAction.h"

namespace engine {

using physics_detail::fromBt;
using physics_detail::VehicleAction;

// Both are defaulted here because action_ needs the complete VehicleAction, which the header only
// forward-declares.
RaycastVehicle::RaycastVehicle() = default;
RaycastVehicle::~RaycastVehicle() = default;

void RaycastVehicle::setEngineForce(float force) {
  engineForce_ = force;
  follow();
}

void RaycastVehicle::setSteering(float angle) {
  steering_ = angle;
  follow();
}

void RaycastVehicle::setBrakes(float front, float rear) {
  brakeFront_ = front;
  brakeRear_ = rear;
  follow();
}

bool RaycastVehicle::attached() const { return action_ != nullptr; }

float RaycastVehicle::forwardSpeed() const {
  if (!action_) return 0;
  const btRigidBody& body = action_->body();
  // The transposed offset basis, the inverse of a rotation, undoes the turn between object and
  // Bullet body, so z is the object's forward axis and not the body's own.
  const btVector3 forward =
      body.getWorldTransform().getBasis() * action_->offset().getBasis().transpose() * btVector3(0, 0, 1);
  return body.getLinearVelocity().dot(forward);
}

int RaycastVehicle::wheelsOnGround() const {
  if (!action_) return 0;
  int count = 0;
  for (int i = 0; i < action_->vehicle().getNumWheels(); ++i)
    count += action_->vehicle().getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return count;
}

// The wheels join while the body is dynamic and simulated, and follow a body Bullet rebuilt.
void RaycastVehicle::follow() {
  auto* rb = getComponent<RigidBody>();
  const bool wanted = isActiveAndEnabled() && rb && rb->simulated() && !rb->isKinematic();
  auto& scene = gameObject().world().service<PhysicsWorld>().scene();
  btRigidBody* body = wanted ? scene.bulletBody(*rb) : nullptr;
  // body is null when the wheels are not wanted, so this one test covers that case as well as a
  // replaced body or world. It must come before the creation below, which only fills an empty
  // action_.
  if (action_ && (&action_->body() != body || &action_->world() != &scene.dynamicsWorld())) detach();
  if (!body) return;
  if (!action_) action_ = std::make_unique<VehicleAction>(scene.dynamicsWorld(), *body, scene.bodyOffset(*rb), *this);
  btRaycastVehicle& v = action_->vehicle();
  // Wheels 0 and 1 are the front pair, 2 and 3 the rear. All inputs are written on each call, so a
  // newly made action gets the stored ones too: setBrakes(10, 30) puts 10 on wheels 0 and 1, 30 on
  // 2 and 3.
  for (int i = 0; i < 4; ++i) {
    const bool front = i < 2;
    if (front)
      v.setSteeringValue(steering_, i);
    else
      v.applyEngineForce(engineForce_, i);
    v.setBrake(front ? brakeFront_ : brakeRear_, i);
  }
}

void RaycastVehicle::FixedUpdate() { follow(); }

void RaycastVehicle::LateUpdate() {
  if (!action_) return;
  btRaycastVehicle& v = action_->vehicle();
  for (size_t i = 0; i < wheelVisuals.size() && i < 4; ++i) {
    GameObject* wheel = wheelVisuals[i].get();
    if (!wheel) continue;
    // Passing false poses the wheel from the body's current transform instead of the motion
    // state's interpolated one.
    v.updateWheelTransform(static_cast<int>(i), false);
    const btTransform world = v.getWheelInfo(static_cast<int>(i)).m_worldTransform;
    wheel->transform().setPosition(fromBt(world.getOrigin()));
    wheel->transform().setRotation(fromBt(world.getRotation()));
  }
}

// A body still in the simulation may sleep again; one that left it is gone and not touched.
void RaycastVehicle::detach() {
  if (!action_) return;
  auto* rb = getComponent<RigidBody>();
  if (rb && rb->simulated() &&
      rb->gameObject().world().service<PhysicsWorld>().scene().bulletBody(*rb) == &action_->body())
    action_->releaseBody();
  action_.reset();
}

// Disabling and then destroying runs detach() twice; the second call finds no action and returns.
void RaycastVehicle::OnDisable() { detach(); }
void RaycastVehicle::OnDestroy() { detach(); }

void RaycastVehicle::reflect(TypeBuilder<RaycastVehicle>& t) {
  t.field("wheelBase", &RaycastVehicle::wheelBase);
  t.field("trackWidth", &RaycastVehicle::trackWidth);
  t.field("mountHeight", &RaycastVehicle::mountHeight);
  t.field("wheelRadius", &RaycastVehicle::wheelRadius);
  t.field("suspensionRestLength", &RaycastVehicle::suspensionRestLength);
  t.field("suspensionStiffness", &RaycastVehicle::suspensionStiffness);
  t.field("dampingCompression", &RaycastVehicle::dampingCompression);
  t.field("dampingRelaxation", &RaycastVehicle::dampingRelaxation);
  t.field("frictionSlip", &RaycastVehicle::frictionSlip);
  t.field("rollInfluence", &RaycastVehicle::rollInfluence);
  t.field("wheelVisuals", &RaycastVehicle::wheelVisuals);
}

SC_COMPONENT(RaycastVehicle) { RaycastVehicle::reflect(t); }

}  // namespace engine

/*
 * Each physics step turns a driver's steer, throttle and handbrake into a wheel angle, engine
 * force and brakes on the RaycastVehicle of the same object, then torques a non-kinematic body
 * back towards upright. The wheel angle carries over from step to step, so steering eases in
 * instead of jumping. Disabling hides the drivingOnly object and leaves the vehicle with zero
 * engine force and handbrake-strength brakes, since no step runs to update them until it is
 * enabled again.
 */
#include "sdk/vehicles/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {
constexpr float kDegToRad = 3.14159265f / 180;
constexpr float kCreep = 0.5f;  // m/s: slower than this counts as standing for brake-or-reverse
}  // namespace

void CarController::OnEnable() {
  if (auto* zone = drivingOnly.get()) zone->setActive(true);
}

void CarController::OnDisable() {
  if (auto* zone = drivingOnly.get()) zone->setActive(false);
  if (auto* vehicle = getComponent<RaycastVehicle>()) {
    vehicle->setEngineForce(0);
    vehicle->setBrakes(handbrakeForce, handbrakeForce);
  }
  steerAngle_ = 0;
}

float CarController::speed() const {
  auto* vehicle = getComponent<RaycastVehicle>();
  return vehicle ? vehicle->forwardSpeed() : 0;
}

void CarController::FixedUpdate() {
  auto* vehicle = getComponent<RaycastVehicle>();
  if (!vehicle) return;
  drive(*vehicle, usePlayerInput ? DriveInput::fromPlayer() : scripted_, Time::deltaTime());
  if (auto* body = getComponent<RigidBody>(); body && !body->isKinematic()) keepUpright(*body);
}

void CarController::drive(RaycastVehicle& vehicle, const DriveInput& in, float dt) {
  const float v = vehicle.forwardSpeed();
  const float speedShare = std::clamp(std::fabs(v) / maxSpeed, 0.0f, 1.0f);
  // The steering limit shrinks linearly with speed in either direction. With the defaults, 10 m/s
  // is half of maxSpeed, so 32 + (8 - 32) * 0.5 gives 20 degrees.
  const float limit = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * speedShare;
  const float wanted = std::clamp(in.steer, -1.0f, 1.0f) * limit;
  const float step = steerSpeed * dt;
  // Clamping the remaining difference lets the angle land exactly on wanted without overshooting;
  // at 120 degrees per second, a 0.02 s step moves it at most 2.4 degrees.
  steerAngle_ += std::clamp(wanted - steerAngle_, -step, step);
  vehicle.setSteering(steerAngle_ * kDegToRad);

  float force = 0, brake = 0;
  if (in.throttle > 0) {
    // Throttle against the motion brakes until the car is within kCreep of standing, then drives.
    // At maxSpeed or above neither value is set, so the car coasts.
    if (v < -kCreep)
      brake = brakeForce * in.throttle;
    else if (v < maxSpeed)
      force = maxMotorForce * in.throttle;
  } else if (in.throttle < 0) {
    if (v > kCreep)
      brake = brakeForce * -in.throttle;
    else if (v > -maxReverseSpeed)
      force = maxReverseForce * in.throttle;
  } else {
    brake = engineBraking;
  }
  vehicle.setEngineForce(force);
  vehicle.setBrakes(brake, in.handbrake ? handbrakeForce : brake);
}

// Wheels on springs let a tall body roll over in a sharp turn; a push back towards upright,
// growing with the tilt, keeps ordinary driving on four wheels without stiffening the springs.
void CarController::keepUpright(RigidBody& body) {
  const Vector3 up = transform().up();
  // The cross product is as long as the sine of the tilt: zero when upright, 0.5 at 30 degrees,
  // which with antiRoll 6 gives a torque of 3 per kilogram.
  const Vector3 axis = Vector3::cross(up, Vector3::up());
  body.addTorque(axis * (antiRoll * body.mass()), ForceMode::Force);
}

SC_COMPONENT(CarController) {
  t.field("maxMotorForce", &CarController::maxMotorForce);
  t.field("maxReverseForce", &CarController::maxReverseForce);
  t.field("maxSpeed", &CarController::maxSpeed);
  t.field("maxReverseSpeed", &CarController::maxReverseSpeed);
  t.field("maxSteerAngle", &CarController::maxSteerAngle);
  t.field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle);
  t.field("steerSpeed", &CarController::steerSpeed);
  t.field("brakeForce", &CarController::brakeForce);
  t.field("handbrakeForce", &CarController::handbrakeForce);
  t.field("engineBraking", &CarController::engineBraking);
  t.field("antiRoll", &CarController::antiRoll);
  t.field("drivingOnly", &CarController::drivingOnly);
  t.field("usePlayerInput", &CarController::usePlayerInput);
}

/*
 * Drives a bike's rigid body from throttle, steering and handbrake. Each physics step eases a
 * signed speed towards the wanted one, turns the heading according to it, writes both to the body
 * and tilts a separate pivot. Speed and heading are kept here between steps; the body's own yaw
 * and horizontal velocity are overwritten, not read back.
 */
#include "sdk/vehicles/BikeController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {
// Never overshoots: from 0 towards 10 with step 3 gives 3, from 9 gives 10. step must not be
// negative, or the clamp bounds would cross.
float approach(float value, float target, float step) { return value + std::clamp(target - value, -step, step); }
}  // namespace

// Takes over the yaw the bike was placed with, so the first physics step does not snap it round.
void BikeController::Start() { heading_ = transform().eulerAngles().y; }

void BikeController::FixedUpdate() {
  auto* body = getComponent<RigidBody>();
  if (!body || body->isKinematic()) {
    speed_ = 0;
    return;
  }
  const DriveInput in = usePlayerInput ? DriveInput::fromPlayer() : scripted_;
  const float dt = Time::deltaTime();
  const float wanted = in.throttle >= 0 ? in.throttle * maxSpeed : in.throttle * maxReverseSpeed;
  // Reverse throttle while rolling forward brakes first; once speed_ is no longer positive, the
  // same input accelerates backwards.
  const bool stopping = (speed_ > 0 && wanted < speed_ && in.throttle < 0) || in.handbrake;
  const float rate = stopping ? braking : (in.throttle != 0 ? acceleration : rolling);
  speed_ = approach(speed_, in.handbrake ? 0 : wanted, rate * dt);

  const float share = std::clamp(std::fabs(speed_) / maxSpeed, 0.0f, 1.0f);
  // With rates of 90 and 40, half of maxSpeed gives 90 - 50 * 0.5 = 65. Below a speed of 1 the
  // turn shrinks further, and in reverse it changes sign.
  const float turn = turnRate + (highSpeedTurnRate - turnRate) * share;
  // Turning comes from rolling forward: a standing bike does not spin on the spot.
  heading_ +=
      std::clamp(in.steer, -1.0f, 1.0f) * turn * std::min(1.0f, std::fabs(speed_)) * dt * (speed_ < 0 ? -1.0f : 1.0f);
  const Quaternion facing = Quaternion::euler(0, heading_, 0);
  body->moveRotation(facing);
  body->setAngularVelocity(Vector3::zero());
  const Vector3 ahead = facing * Vector3::forward() * speed_;
  // The vertical part is kept from the body, so falling is not cancelled at each step.
  body->setVelocity({ahead.x, body->velocity().y, ahead.z});
  lean(in.steer, dt);
}

void BikeController::lean(float steer, float dt) {
  const float share = std::clamp(std::fabs(speed_) / maxSpeed, 0.0f, 1.0f);
  // The tilt changes by at most 90 degrees a second, or 1.8 in a step of 0.02 s.
  lean_ = approach(lean_, std::clamp(steer, -1.0f, 1.0f) * maxLean * share, 90 * dt);
  if (auto* pivot = leanPivot.get()) pivot->transform().setLocalRotation(Quaternion::euler(0, 0, -lean_));
}

SC_COMPONENT(BikeController) {
  t.field("maxSpeed", &BikeController::maxSpeed);
  t.field("maxReverseSpeed", &BikeController::maxReverseSpeed);
  t.field("acceleration", &BikeController::acceleration);
  t.field("braking", &BikeController::braking);
  t.field("rolling", &BikeController::rolling);
  t.field("turnRate", &BikeController::turnRate);
  t.field("highSpeedTurnRate", &BikeController::highSpeedTurnRate);
  t.field("maxLean", &BikeController::maxLean);
  t.field("leanPivot", &BikeController::leanPivot);
  t.field("usePlayerInput", &BikeController::usePlayerInput);
}

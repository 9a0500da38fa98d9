#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sdk/vehicles/DriveInput.h"

namespace engine {
class RaycastVehicle;
class RigidBody;
}  // namespace engine

/// Drives the RaycastVehicle of its object while enabled: engine force up to a top speed, steering
/// that narrows as the car speeds up, braking before reversing, a handbrake on the rear wheels,
/// and an anti-roll push that keeps the car on its wheels in ordinary turns. Disabled, it lets go
/// of the throttle and holds the brakes. The player's controls drive it unless a script does.
class CarController : public engine::Behaviour {
 public:
  /// Newtons on each driven wheel at full throttle.
  float maxMotorForce = 2400;
  float maxReverseForce = 1400;
  /// Metres per second; no engine force beyond it.
  float maxSpeed = 20;
  float maxReverseSpeed = 6;
  /// Degrees of wheel angle standing still, and at top speed.
  float maxSteerAngle = 32;
  float highSpeedSteerAngle = 8;
  /// Degrees per second the wheels turn towards the asked angle.
  float steerSpeed = 120;
  float brakeForce = 60;
  float handbrakeForce = 120;
  /// Off the throttle the car slows as if the engine held it back.
  float engineBraking = 4;
  /// How hard the body is pushed back upright when it rolls (per kilogram).
  float antiRoll = 6;
  /// Shown while the controller drives, hidden otherwise (the car's front bumper trigger).
  engine::Ref<engine::GameObject> drivingOnly;
  /// True: the player's controls; false: the last setInput.
  bool usePlayerInput = true;

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  /// Input for the next steps when usePlayerInput is false.
  void setInput(DriveInput input) { scripted_ = input; }
  /// Metres per second forward (negative backwards).
  float speed() const;
  /// Degrees the front wheels point now.
  float steerAngle() const { return steerAngle_; }

 private:
  void drive(engine::RaycastVehicle& vehicle, const DriveInput& in, float dt);
  void keepUpright(engine::RigidBody& body);

  DriveInput scripted_;
  float steerAngle_ = 0;
};

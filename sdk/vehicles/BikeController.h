#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sdk/vehicles/DriveInput.h"

/// A rideable motorbike on the RigidBody of its object. The body never tips: its rotation is held
/// to a heading, which the rider turns more gently the faster the bike goes; only the leaning part
/// (a child the rider sits on) leans into turns. Gravity and collisions still act on the body. It
/// rides only while the body is dynamic (the bike is parked kinematic); speeds change smoothly.
class BikeController : public engine::Behaviour {
 public:
  /// Metres per second ahead, and backwards.
  float maxSpeed = 16;
  float maxReverseSpeed = 3;
  /// Metres per second squared when speeding up, braking, and rolling off the throttle.
  float acceleration = 6;
  float braking = 12;
  float rolling = 2;
  /// Degrees per second of heading change at full steer, standing and at top speed.
  float turnRate = 110;
  float highSpeedTurnRate = 45;
  /// Degrees of lean at full steer and top speed.
  float maxLean = 30;
  engine::Ref<engine::GameObject> leanPivot;
  bool usePlayerInput = true;

  void Start() override;
  void FixedUpdate() override;

  void setInput(DriveInput input) { scripted_ = input; }
  float speed() const { return speed_; }
  /// Degrees the leaning part leans now (positive to the right).
  float lean() const { return lean_; }

 private:
  void lean(float steer, float dt);

  DriveInput scripted_;
  float speed_ = 0;
  float heading_ = 0;
  float lean_ = 0;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Animator;
class RigidBody;
}  // namespace engine

/// The flight to a point: aims along its own object's forward at layer 9 and glides the hero
/// towards the spot hit, with its own camera, for at most three seconds. That camera keeps to
/// its place behind the hero unless a building stands between them; then it comes in front of it.
class RaycastHitting : public engine::Behaviour {
 public:
  /// Only colliders on layer 9 (rooftops and walls) can be flown to.
  static constexpr int kFlightMask = 512;

  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> cameraNew;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::Animator> anim;
  bool a = false;

  void Start() override;
  void Update() override;
  /// While `cameraNew` shows, keeps it out of the walls between it and the hero.
  void LateUpdate() override;
  /// Aims; a hit on layer 9 starts a flight, a miss does nothing.
  void Shoot();
  void Shootit() { Shoot(); }
  /// Ends the flight. Calls scheduled during a flight keep arriving after it, ending any new one.
  void no_Shoot();

  engine::Vector3 flightTarget() const { return PositionRaycast; }

 private:
  engine::RaycastHit hit;
  engine::Vector3 PositionRaycast;
  engine::Vector3 cameraPlace_;    // where cameraNew stands on its parent when nothing is in the way
  engine::Quaternion cameraTurn_;  // and how it is turned there
};

#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class RigidBody;
template <class T>
class TypeBuilder;
namespace physics_detail {
class VehicleAction;
}

/// Four wheels on springs under the RigidBody of the same object: each wheel is a ray cast down
/// from its mount that pushes the body up by its suspension and grips the ground by friction.
/// The front pair steers, the rear pair drives; brakes act on all four. The wheels take part
/// only while the body is dynamic and simulated; a kinematic or disabled body is left alone.
/// Mounts are in the object's local space: x = +-trackWidth/2, z = +-wheelBase/2, y = mountHeight.
class RaycastVehicle : public Behaviour {
 public:
  float wheelBase = 2.6f;
  float trackWidth = 1.6f;
  float mountHeight = 0.0f;
  float wheelRadius = 0.4f;
  float suspensionRestLength = 0.35f;
  float suspensionStiffness = 30.0f;
  float dampingCompression = 4.4f;
  float dampingRelaxation = 2.3f;
  float frictionSlip = 2.0f;
  /// 0 keeps the body from rolling in turns, 1 leaves the full roll.
  float rollInfluence = 0.1f;
  /// Objects posed like the wheels every frame (front left, front right, rear left, rear right).
  std::vector<Ref<GameObject>> wheelVisuals;

  RaycastVehicle();
  ~RaycastVehicle() override;

  /// Newtons on each driven wheel; negative drives backwards.
  void setEngineForce(float force);
  /// Radians, positive to the right, on the steered wheels.
  void setSteering(float angle);
  /// Brake force on the front and on the rear pair.
  void setBrakes(float front, float rear);
  float steering() const { return steering_; }

  /// Metres per second along the body's forward axis (negative going backwards); 0 when the
  /// wheels are not taking part.
  float forwardSpeed() const;
  /// How many wheels touch the ground now.
  int wheelsOnGround() const;
  /// Whether the wheels take part in the simulation now.
  bool attached() const;

  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Scene fields: the public tuning values above.
  static void reflect(TypeBuilder<RaycastVehicle>& t);

 private:
  void follow();
  void detach();

  std::unique_ptr<physics_detail::VehicleAction> action_;
  float engineForce_ = 0;
  float steering_ = 0;
  float brakeFront_ = 0;
  float brakeRear_ = 0;
};

}  // namespace engine

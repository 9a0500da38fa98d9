#pragma once

// The Bullet side of RaycastVehicle. Internal to engine/physics.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine {
class RaycastVehicle;
}

namespace engine::physics_detail {

/// Wheel rays that see only solid objects other than the vehicle's own body: triggers (zones,
/// coins) must not hold a car up.
class SolidRaycaster : public btVehicleRaycaster {
 public:
  SolidRaycaster(btDynamicsWorld& world, const btRigidBody& own) : world_(world), own_(own) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btDynamicsWorld& world_;
  const btRigidBody& own_;
  // Bullet's wheel solver pushes against a body; static colliders are plain collision objects
  // here, so they stand in as this immovable one.
  btRigidBody ground_{0, nullptr, nullptr};
};

/// One Bullet raycast vehicle on one Bullet body, in one Bullet world while it lives.
class VehicleAction {
 public:
  VehicleAction(btDiscreteDynamicsWorld& world, btRigidBody& body, const btTransform& offset,
                const RaycastVehicle& settings);
  ~VehicleAction();
  VehicleAction(const VehicleAction&) = delete;
  VehicleAction& operator=(const VehicleAction&) = delete;

  /// Lets the body sleep again; only while it is still in the simulation.
  void releaseBody();
  btDiscreteDynamicsWorld& world() const { return world_; }
  btRigidBody& body() const { return body_; }
  btRaycastVehicle& vehicle() { return *vehicle_; }
  const btRaycastVehicle& vehicle() const { return *vehicle_; }
  /// The Bullet body's frame in the object's frame.
  const btTransform& offset() const { return offset_; }

 private:
  btDiscreteDynamicsWorld& world_;
  btRigidBody& body_;
  btTransform offset_;
  btRaycastVehicle::btVehicleTuning tuning_;
  SolidRaycaster raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace engine::physics_detail

/*
 * Sets up a Bullet raycast vehicle from RaycastVehicle's settings and keeps it registered with the
 * world as an action. The constructor places four wheels and adds the action, and the destructor
 * removes it, so the world must outlive this object. While the vehicle runs, its wheel rays go
 * through SolidRaycaster.
 */
#include "engine/physics/VehicleAction.h"

#include "engine/physics/RaycastVehicle.h"

namespace engine::physics_detail {

namespace {
struct SolidClosest : btCollisionWorld::ClosestRayResultCallback {
  SolidClosest(const btVector3& from, const btVector3& to, const btCollisionObject& own)
      : ClosestRayResultCallback(from, to), own_(own) {}
  // Filtering happens before the hit test, so a trigger or the car's own body cannot hide the
  // ground behind it.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == &own_ || object->hasContactResponse() == false) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject& own_;
};
}  // namespace

void* SolidRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  SolidClosest ray(from, to, own_);
  world_.rayTest(from, to, ray);
  if (!ray.hasHit()) return nullptr;
  const btRigidBody* hit = btRigidBody::upcast(ray.m_collisionObject);
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  return hit && !hit->isStaticOrKinematicObject() ? const_cast<btRigidBody*>(hit) : &ground_;
}

VehicleAction::VehicleAction(btDiscreteDynamicsWorld& world, btRigidBody& body, const btTransform& offset,
                             const RaycastVehicle& s)
    : world_(world), body_(body), offset_(offset), raycaster_(world, body) {
  tuning_.m_suspensionStiffness = s.suspensionStiffness;
  tuning_.m_suspensionCompression = s.dampingCompression;
  tuning_.m_suspensionDamping = s.dampingRelaxation;
  tuning_.m_frictionSlip = s.frictionSlip;
  // Bullet takes the travel in centimetres: a rest length of 0.4 gives 0.4 * 100 * 1.5 = 60, one
  // and a half rest lengths.
  tuning_.m_maxSuspensionTravelCm = s.suspensionRestLength * 100 * 1.5f;
  tuning_.m_maxSuspensionForce = 1e6f;  // Bullet's default would clip a car's weight
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, &body, &raycaster_);
  vehicle_->setCoordinateSystem(0, 1, 2);
  // The mounts are laid out in the object's frame, but Bullet wants them in the body's. Points
  // take the whole transform, directions only its rotation.
  const btTransform toBody = offset.inverse();
  const btVector3 down(0, -1, 0), axle(-1, 0, 0);
  const float x = s.trackWidth / 2, z = s.wheelBase / 2;
  const btVector3 mounts[4] = {
      {-x, s.mountHeight, z}, {x, s.mountHeight, z}, {-x, s.mountHeight, -z}, {x, s.mountHeight, -z}};
  for (int i = 0; i < 4; ++i) {
    // The first two mounts lie at +z and are flagged as front wheels.
    btWheelInfo& w = vehicle_->addWheel(toBody * mounts[i], toBody.getBasis() * down, toBody.getBasis() * axle,
                                        s.suspensionRestLength, s.wheelRadius, tuning_, i < 2);
    w.m_rollInfluence = s.rollInfluence;
  }
  body.setActivationState(DISABLE_DEACTIVATION);
  world.addAction(vehicle_.get());
}

// The body may be gone already (its RigidBody left the simulation first), so it is not touched.
VehicleAction::~VehicleAction() { world_.removeAction(vehicle_.get()); }

// Must be the forced call: Bullet's setActivationState does not leave DISABLE_DEACTIVATION, which
// the constructor set.
void VehicleAction::releaseBody() { body_.forceActivationState(ACTIVE_TAG); }

}  // namespace engine::physics_detail

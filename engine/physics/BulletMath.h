#pragma once

// Conversions between our math types and Bullet's. Internal to engine/physics: Bullet types never
// reach the headers other layers include.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::physics_detail {

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// The world pose of a transform without its scale (Bullet bodies are rigid).
inline btTransform rigidPose(const Transform& t) { return btTransform(toBt(t.rotation()), toBt(t.position())); }

/// True when two poses differ by more than float noise from recomputing them through parents.
inline bool posesDiffer(const btTransform& a, const btTransform& b) {
  constexpr btScalar kPositionTolerance = 1e-5f;
  constexpr btScalar kRotationTolerance = 1e-7f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kPositionTolerance * kPositionTolerance) return true;
  return 1 - btFabs(a.getRotation().dot(b.getRotation())) > kRotationTolerance;
}

}  // namespace engine::physics_detail

namespace engine::physics_detail {

/// Shapes take the size of scale, never its sign (mirroring does not turn a box inside out).
inline Vector3 absScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

}  // namespace engine::physics_detail

#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

/// Where a cast met a shape, in world space.
struct ShapeCastHit {
  btScalar distance = 0;  // along the cast's unit direction
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};  // on the shape's surface
};

enum class ShapeCastResult { Miss, Hit, Unsupported };

/// Casts a sphere of radius (0: a ray) from origin along the unit direction for at most
/// maxDistance against a box, sphere or capsule placed at pose, in closed form. A cast that
/// starts inside the shape (or, for a sphere, overlapping it) misses it. Other shape types
/// give Unsupported and are left to Bullet.
ShapeCastResult castShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                          const btVector3& direction, btScalar maxDistance, btScalar radius, ShapeCastHit& hit);

}  // namespace engine::physics_detail

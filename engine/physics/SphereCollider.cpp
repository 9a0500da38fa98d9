/*
 * Describes a sphere at a given scale and reports radius changes through geometryChanged().
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
  if (std::fabs(radius) == radius_) return;
  radius_ = std::fabs(radius);
  geometryChanged();
}

ColliderShape SphereCollider::shape(Vector3 scale) const {
  ColliderShape g;
  g.kind = ColliderShape::Kind::Sphere;
  // The absolute value is taken again because reflect binds radius_ directly, past setRadius.
  // Radius 0.5 at scale (1, 3, 2) gives 1.5.
  g.radius = std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
  return g;
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) { t.field("radius", &SphereCollider::radius_); }

}  // namespace engine

using namespace engine;

SC_COMPONENT_BASED(SphereCollider, Collider) { SphereCollider::reflect(t); }

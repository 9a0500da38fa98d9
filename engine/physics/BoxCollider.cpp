/*
 * Keeps a box's full size in local units and turns it into scaled half extents on request.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::setSize(Vector3 size) {
  if (physics_detail::absScale(size) == size_) return;
  size_ = physics_detail::absScale(size);
  geometryChanged();
}

ColliderShape BoxCollider::shape(Vector3 scale) const {
  ColliderShape g;
  g.kind = ColliderShape::Kind::Box;
  // The field is bound directly in reflect, so its sign is dropped again here: size (2, -4, 6) at
  // scale (1, 0.5, 1) gives (1, 1, 3).
  g.halfExtents = Vector3::scale(physics_detail::absScale(size_), scale) * 0.5f;
  return g;
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) { t.field("size", &BoxCollider::size_); }

}  // namespace engine

using namespace engine;

SC_COMPONENT_BASED(BoxCollider, Collider) { BoxCollider::reflect(t); }

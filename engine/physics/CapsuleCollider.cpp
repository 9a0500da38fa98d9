/*
 * Keeps a capsule's radius, height and axis and turns them into a world-scaled shape. Each setter
 * compares first, then stores and calls geometryChanged, so the new value is in place when the
 * scene is told.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

// A character sets its capsule every step; an unchanged value must not rebuild the shape.
void CapsuleCollider::setRadius(float radius) {
  if (std::fabs(radius) == radius_) return;
  radius_ = std::fabs(radius);
  geometryChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (std::fabs(height) == height_) return;
  height_ = std::fabs(height);
  geometryChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // A refused axis leaves the current direction and shape as they were.
  if (axis < 0 || axis > 2) {
    Debug::LogError("CapsuleCollider on '" + gameObject().name() + "': direction " + std::to_string(axis) +
                    " is not 0 (x), 1 (y) or 2 (z)");
    return;
  }
  if (axis == direction_) return;
  direction_ = axis;
  geometryChanged();
}

ColliderShape CapsuleCollider::shape(Vector3 scale) const {
  ColliderShape g;
  g.kind = ColliderShape::Kind::Capsule;
  g.axis = std::clamp(direction_, 0, 2);  // a scene file may hold anything
  float s[3] = {scale.x, scale.y, scale.z};
  // The modulo picks the two axes across the capsule, and the larger scale wins because the
  // cross-section stays round. With axis 1, radius 0.5, height 2 and scale (2, 3, 1), radius
  // becomes 1 and height 6.
  float across = std::max(s[(g.axis + 1) % 3], s[(g.axis + 2) % 3]);
  g.radius = std::fabs(radius_) * across;
  g.height = std::fabs(height_) * s[g.axis];
  return g;
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  t.field("radius", &CapsuleCollider::radius_);
  t.field("height", &CapsuleCollider::height_);
  t.field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine

using namespace engine;

SC_COMPONENT_BASED(CapsuleCollider, Collider) { CapsuleCollider::reflect(t); }

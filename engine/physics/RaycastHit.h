#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

/// What a ray or sphere cast met. Holds references, so a stored hit whose collider was
/// destroyed reads as empty rather than dangling.
struct RaycastHit {
  Vector3 point;       ///< on the collider's surface, world space
  Vector3 normal;      ///< of that surface at point
  float distance = 0;  ///< from the origin to point (rays) or that the sphere travelled (casts)
  Ref<Collider> collider;
  Ref<RigidBody> rigidbody;  ///< the body the collider moves with; empty for static colliders

  /// The body's transform when the collider moves with one, else the collider's; nullptr when empty.
  Transform* transform() const {
    if (auto* b = rigidbody.get()) return &b->transform();
    if (auto* c = collider.get()) return &c->transform();
    return nullptr;
  }
};

}  // namespace engine

#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere around center; a non-uniform scale uses its largest component.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  /// Negative radii are taken as their absolute value.
  void setRadius(float radius);
  ColliderShape shape(Vector3 scale) const override;
  /// Scene fields: "radius" (and the shared "isTrigger", "center").
  static void reflect(TypeBuilder<SphereCollider>& t);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine

#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule around center along one local axis. Height runs end to end, caps included; a height
/// below twice the radius gives a sphere. Radius, height, center and direction may change at run
/// time (crouching halves height and center) and the simulation follows at once.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  /// The axis the capsule runs along: 0 x, 1 y, 2 z. Other values are refused (logged).
  int direction() const { return direction_; }
  void setDirection(int axis);
  ColliderShape shape(Vector3 scale) const override;
  /// Scene fields: "radius", "height", "direction" (and the shared "isTrigger", "center").
  static void reflect(TypeBuilder<CapsuleCollider>& t);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine

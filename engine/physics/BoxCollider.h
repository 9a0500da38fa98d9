#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// An oriented box of the given size (local units) around center.
class BoxCollider : public Collider {
 public:
  Vector3 size() const { return size_; }
  /// Negative components are taken as their absolute value.
  void setSize(Vector3 size);
  ColliderShape shape(Vector3 scale) const override;
  /// Scene fields: "size" (and the shared "isTrigger", "center").
  static void reflect(TypeBuilder<BoxCollider>& t);

 private:
  Vector3 size_ = Vector3::one();
};

}  // namespace engine

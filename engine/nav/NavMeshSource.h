#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

class NavigationWorld;

/// A box of the scene for the navigation bake, in the object's local space (placed by its
/// transform): walkable ground (its faces flat enough to walk on) or an obstacle cut out of the
/// ground below it. Enabling or disabling one marks the mesh for a new bake; moving one does not
/// (the city is static): call NavigationWorld::bake() after moving sources by code.
class NavMeshSource : public Component {
 public:
  Vector3 center;
  Vector3 size = Vector3::one();
  /// Ground when true; otherwise an obstacle (the default: a city has more buildings than floors).
  bool walkable = false;
  /// Area of walkable ground, 0..15; a query's area mask selects areas by bit.
  int area = 0;

  void OnEnable() override;
  void OnDisable() override;

  /// Adds this box, placed by the object's transform, to a bake input.
  void appendTo(NavMeshGeometry& geometry, float maxSlopeDeg) const;

 private:
  NavigationWorld* nav_ = nullptr;
};

}  // namespace engine

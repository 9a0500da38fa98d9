#pragma once

#include "engine/core/Math.h"

namespace engine {

/// The answer of a nearest-point query.
struct NavMeshHit {
  /// True when a point of the mesh lies within the search distance.
  bool hit = false;
  /// The nearest point on the mesh; on a miss, the point that was asked about.
  Vector3 position;
  /// Distance from the asked point to position (0 on a miss).
  float distance = 0;
  /// Area mask of the polygon found (one bit), 0 on a miss.
  int mask = 0;
};

}  // namespace engine

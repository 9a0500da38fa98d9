#pragma once

#include "engine/core/Math.h"
#include "engine/nav/NavMeshHit.h"

namespace engine {

/// Queries on the navigation mesh of the current world, for game code.
class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  /// The nearest mesh point within maxDistance of sourcePosition over the areas in areaMask;
  /// a miss (hit false, position = sourcePosition) when there is no world, no mesh or no point.
  static NavMeshHit samplePosition(Vector3 sourcePosition, float maxDistance, int areaMask = AllAreas);
};

}  // namespace engine

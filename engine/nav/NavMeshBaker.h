#pragma once

#include <string>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

/// Poly flags carry the area as one bit (area 0 -> bit 0), so an area mask is a query filter.
/// Turns geometry into one Detour tile with Recast. Stateless; safe to call from any thread.
class NavMeshBaker {
 public:
  struct Result {
    NavMeshData data;  // empty on failure
    int polygons = 0;
    std::string error;  // why it failed, for the log line
  };
  /// Bakes the geometry; an input without walkable ground, or one Recast cannot build, fails
  /// with a reason and no data.
  static Result bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
};

}  // namespace engine

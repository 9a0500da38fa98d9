#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class NavMeshInstance;

/// Routes over a navigation mesh: the corners a walker turns at, for code that steers something
/// other than an agent (a bot's stick, a tool drawing routes).
class NavMeshPath {
 public:
  /// The corners of the shortest route from `from` to `to` over the current world's mesh, both
  /// ends snapped to the mesh within `snap` metres; the first corner is the start, the last the
  /// end or, when the goal cannot be reached (another island of the mesh, or beyond the search's
  /// room), the point nearest it that can. False with corners empty when there is no world or
  /// mesh or either end is off it.
  static bool calculate(Vector3 from, Vector3 to, std::vector<Vector3>& corners, float snap = 2);
  /// The same over a given mesh.
  static bool calculate(const NavMeshInstance& mesh, Vector3 from, Vector3 to, std::vector<Vector3>& corners,
                        float snap = 2);
};

}  // namespace engine

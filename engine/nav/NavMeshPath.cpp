/*
 * Finds a walking route in three steps: snap both ends to the mesh, search a corridor of polygons,
 * then pull a straight line of corners through it. The first overload gets the current world's
 * mesh, which may trigger a bake, and passes it to the second. Each clears corners before it can
 * fail, so no earlier route survives.
 */
#include "engine/nav/NavMeshPath.h"

#include <array>

#include "engine/core/World.h"
#include "engine/nav/DetourHandles.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {
namespace {
constexpr int kMaxPolygons = 512;
constexpr int kMaxCorners = 256;
}  // namespace

bool NavMeshPath::calculate(Vector3 from, Vector3 to, std::vector<Vector3>& corners, float snap) {
  corners.clear();
  World* world = World::current();
  if (!world) return false;
  auto& nav = world->service<NavigationWorld>();
  if (!nav.ensureMesh()) return false;
  return calculate(*nav.mesh(), from, to, corners, snap);
}

bool NavMeshPath::calculate(const NavMeshInstance& mesh, Vector3 from, Vector3 to, std::vector<Vector3>& corners,
                            float snap) {
  corners.clear();
  dtNavMeshQuery* query = mesh.detourQuery();
  // Half extents: snap 2 searches a box 4 m wide along each axis.
  const Vector3 box{snap, snap, snap};
  Vector3 start, end;
  uint64_t startRef = 0, endRef = 0;
  if (!query || !mesh.nearest(from, box, start, startRef) || !mesh.nearest(to, box, end, endRef)) return false;
  const auto first = static_cast<dtPolyRef>(startRef), last = static_cast<dtPolyRef>(endRef);
  // Left at its defaults, like the filter in nearest(), so the polygons found for the ends are
  // passable to the search too.
  dtQueryFilter filter;
  std::array<dtPolyRef, kMaxPolygons> polygons{};
  int polygonCount = 0;
  if (dtStatusFailed(
          query->findPath(first, last, &start.x, &end.x, &filter, polygons.data(), &polygonCount, kMaxPolygons)) ||
      polygonCount == 0)
    return false;
  // A partial route ends at the polygon nearest the goal: head for its closest point.
  Vector3 goal = end;
  // Compares polygons, not points. Without this, a partial route would aim at an end outside its
  // last polygon.
  if (polygons[polygonCount - 1] != last)
    query->closestPointOnPoly(polygons[polygonCount - 1], &end.x, &goal.x, nullptr);
  std::array<float, kMaxCorners * 3> points{};
  int count = 0;
  if (dtStatusFailed(query->findStraightPath(&start.x, &goal.x, polygons.data(), polygonCount, points.data(), nullptr,
                                             nullptr, &count, kMaxCorners)) ||
      count == 0)
    return false;
  corners.reserve(static_cast<size_t>(count));
  // Coordinates are packed x, y, z: corner 2 is read from points[6] to points[8].
  for (int i = 0; i < count; ++i) corners.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
  return true;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/nav/DetourPtr.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshHit.h"

namespace engine {

/// A live Detour mesh with its query object, made from one baked tile.
class NavMeshInstance {
 public:
  ~NavMeshInstance() = default;
  NavMeshInstance(const NavMeshInstance&) = delete;
  NavMeshInstance& operator=(const NavMeshInstance&) = delete;

  /// Takes over the tile; nullptr with a reason when Detour refuses it (wrong version, damage).
  static std::unique_ptr<NavMeshInstance> create(NavMeshData data, std::string& error);

  /// The nearest mesh point within maxDistance (a sphere) of point, over the areas in areaMask
  /// (-1: all areas).
  NavMeshHit samplePosition(Vector3 point, float maxDistance, int areaMask) const;
  /// The nearest mesh point inside the box point +- halfExtents; false when there is none.
  bool nearest(Vector3 point, Vector3 halfExtents, Vector3& out, uint64_t& polyRef) const;
  int polygonCount() const { return polygons_; }

  dtNavMesh* detourMesh() const { return mesh_.get(); }
  dtNavMeshQuery* detourQuery() const { return query_.get(); }

 private:
  NavMeshInstance() = default;
  navdetail::NavMeshPtr mesh_;
  navdetail::NavMeshQueryPtr query_;
  int polygons_ = 0;
};

}  // namespace engine

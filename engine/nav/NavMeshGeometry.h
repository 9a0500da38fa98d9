#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

/// A solid region no agent may enter: a convex footprint (x/z, any winding) between two heights.
struct NavObstacleVolume {
  std::vector<Vector3> footprint;
  float minY = 0;
  float maxY = 0;
};

/// The input of a bake: walkable ground as triangles (each with an area 0..15, or unwalkable),
/// and obstacle volumes cut out of it.
struct NavMeshGeometry {
  static constexpr uint8_t kUnwalkable = 0xff;

  std::vector<float> vertices;         // x, y, z per vertex
  std::vector<int> triangles;          // three vertex indices per triangle
  std::vector<uint8_t> triangleAreas;  // 0..15, or kUnwalkable
  std::vector<NavObstacleVolume> obstacles;

  /// Adds the 12 triangles of a box given in local coordinates (center, size) placed by a matrix.
  /// Faces steeper than maxSlopeDeg are unwalkable; the others carry area.
  void addGroundBox(const Matrix4& toWorld, Vector3 center, Vector3 size, int area, float maxSlopeDeg);
  /// Adds a box as an obstacle: its footprint hull and vertical extent, placed by a matrix.
  void addObstacleBox(const Matrix4& toWorld, Vector3 center, Vector3 size);

  bool hasWalkableGround() const;
  size_t triangleCount() const { return triangles.size() / 3; }
  /// Identifies this input together with the settings and the mesh format: equal hashes mean
  /// a cached mesh may stand in for a bake. The same on every platform; coordinates count to
  /// the nearest 1/1024 m.
  uint64_t hash(const NavMeshBuildSettings& settings) const;
};

}  // namespace engine

#pragma once

namespace engine {

/// How the navigation mesh is voxelised and simplified. One agent size for the whole mesh: the
/// walkable area is shrunk by agentRadius, so agents of that radius never scrape a wall.
struct NavMeshBuildSettings {
  float cellSize = 0.3f;    // metres per voxel across
  float cellHeight = 0.2f;  // metres per voxel up
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;   // step height an agent walks up
  float agentMaxSlope = 45.0f;  // degrees
  float regionMinSize = 8;      // cells; smaller islands are dropped
  float regionMergeSize = 20;   // cells; smaller regions merge into neighbours
  float edgeMaxLength = 12;     // metres
  float edgeMaxError = 1.3f;    // voxels
  /// Detail sampling distance in cells, at least 0.9 (Recast's "no sampling" 0 crashes the
  /// packaged library on large polygons, so it is raised to 0.9).
  float detailSampleDistance = 6;
  float detailSampleMaxError = 1;  // voxels
  bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace engine

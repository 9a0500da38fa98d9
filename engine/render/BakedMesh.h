#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace engine {

/// A vertex already placed in the world, carrying what the lit shader needs to paint it:
/// colour, surface, and its position on the shape at world scale (for windows and road marks).
struct BakedVertex {
  Vector3 position;
  Vector3 normal;
  float color[4];
  Vector3 local;       // from the shape's lower corner, at world scale
  Vector3 faceNormal;  // the shape's own normal, unrotated
  Vector3 size;        // the shape's size at world scale
  float surface;       // SurfaceTexture
};

/// Triangles of placed shapes, drawn in one call: a batch of buildings that stand still, or
/// every stickman of a frame. Drivers that pay per instance (software ones most) prefer this.
struct BakedGeometry {
  std::vector<BakedVertex> vertices;
  std::vector<uint32_t> indices;

  void clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
  /// Appends mesh (of the given half extents) placed by model, painted color and surface.
  void append(const MeshData& mesh, Vector3 extent, const Matrix4& model, Color color, SurfaceTexture surface);
};

}  // namespace engine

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

/// Indexed triangles already placed in the world, drawn in one call.
template <class Vertex>
struct PlacedTriangles {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  void clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
};

/// Triangles of placed shapes with their surfaces: a batch of buildings that stand still.
/// Drivers that pay per instance (software ones most) prefer this.
struct BakedGeometry : PlacedTriangles<BakedVertex> {
  /// Appends mesh (of the given half extents) placed by model, painted color and surface.
  void append(const MeshData& mesh, Vector3 extent, const Matrix4& model, Color color, SurfaceTexture surface);
};

/// A vertex of a shape in one flat colour (stickmen): what the plain shader reads and no more.
/// Small on purpose: figures are rebuilt and sent every frame, once per camera.
struct PlainVertex {
  Vector3 position;
  Vector3 normal;
  uint8_t color[4];  // read as normalised bytes
};

/// Triangles of placed, flat-coloured shapes: every stickman of a frame.
struct PlainGeometry : PlacedTriangles<PlainVertex> {
  /// Appends mesh placed by model (rotation, scale and translation only), painted color.
  void append(const MeshData& mesh, const Matrix4& model, Color color);
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace engine {

/// One vertex of a built-in mesh.
struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

/// Triangles of a built-in mesh; corners with the same position and normal are one vertex. Each triangle (a, b, c) satisfies
/// dot(cross(b - a, c - a), outward normal) > 0.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

/// Builds the triangles of the built-in shapes on the CPU, at the sizes MeshRenderer states.
class MeshBuilder {
 public:
  static MeshData build(PrimitiveMesh mesh);
  /// A draw batch's mesh: the built-in shapes, then the stickman's coarse ball and rod.
  static MeshData buildSlot(size_t slot);
  static Vector3 slotExtents(size_t slot);
  /// An open tube 1 across and 2 tall, for limbs (their ends are covered by balls).
  static MeshData rod(int slices = 6);
  static MeshData box();
  static MeshData sphere(int slices = 18, int stacks = 12);
  static MeshData capsule(int slices = 16, int capStacks = 6);
  static MeshData cylinder(int slices = 16);
  static MeshData plane();
  static MeshData quad();
};

}  // namespace engine
